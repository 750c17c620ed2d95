#pragma once
// The TCP port our device libraries reach the simulated panel on ("[SimulatedPanel]
// TcpPort" of the program settings, 47110 when absent), offered to them as the host
// function "SimulatedPanelTcpPort".
int SimulatedPanelTcpPort();
void registerSimulatedPanelPort();
