#pragma once
// What each TCP plug-in defines for the exports they share (NetrunPlugin.cpp is compiled
// into both): its protocol type and its pages.
class QWidget;

int PluginProtocolType();
QWidget* PluginCreateDriverPage(QWidget* hostPage);
QWidget* PluginCreatePcPage(QWidget* hostPage, int pageMode, int captionId, bool fieldsShown, bool cycleTimeEditable);
