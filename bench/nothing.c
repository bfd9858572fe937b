/* The floor for starting a program: a static C program that does nothing. */
int main(void) { return 0; }
