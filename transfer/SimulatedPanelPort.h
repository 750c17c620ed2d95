#pragma once
// What our device libraries ask of the program to reach the simulated panel: the TCP port
// ("[SimulatedPanel] TcpPort" of the program settings, 47110 when absent), offered as the
// host function "SimulatedPanelTcpPort", and the device a COM number opens ("[ComPorts]
// COM<n>", else /dev/ttyS<n-1>, as the serial line takes it), offered as
// "SimulatedPanelComDevice".
int SimulatedPanelTcpPort();
// The device's path into buffer (cut to size); its length, 0 for no COM number.
int SimulatedPanelComDevice(int comNumber, char* buffer, int size);
void registerSimulatedPanelPort();
