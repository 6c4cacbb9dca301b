// The desktop host. Replaced by the real launcher once the engine's main loop exists.
int main() { return 0; }
