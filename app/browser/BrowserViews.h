#pragma once
// Makes browser windows of project documents show the project tree and the object list.
void installBrowserViews();
