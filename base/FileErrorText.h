#pragma once
// The language pack's text for an errno value, the system's own text after it.
#include <QString>

QString FileErrorText(int code);
