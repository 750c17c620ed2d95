#pragma once
// What each TCP plug-in defines for the exports they share (NetrunPlugin.cpp is compiled
// into both): its protocol type and its driver page.
class QWidget;

int PluginProtocolType();
QWidget* PluginCreateDriverPage(QWidget* hostPage);
