#pragma once

class QApplication;

// The one application object of a test binary: the first test that needs widgets, pictures
// or events makes it, every later one shares it (Qt allows one per process).
QApplication& testApplication();
