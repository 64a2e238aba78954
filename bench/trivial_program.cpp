// A C++ program that does nothing but start and return: the yardstick for the
// start-up of the console program's single-instant run.
int main() { return 0; }
