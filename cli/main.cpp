// Console entry point: filled in by the front-end work.
int main() { return 0; }
