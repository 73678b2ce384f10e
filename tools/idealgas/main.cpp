// idealgas: the simulation in a window.
int main() { return 0; }
