#pragma once
// The page editor's softkeys command: the softkeys dialog on the open page.
class CommandTarget;
class CVisuDoc;
class DrawPage;
class QWidget;

void AddSoftkeysCommand(CommandTarget& view, CVisuDoc* doc, DrawPage& page, QWidget* parent);
