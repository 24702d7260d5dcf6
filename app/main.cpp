// Placeholder entry point; replaced by the start-up unit.
int main() { return 0; }
