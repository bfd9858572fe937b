/*
 * Hands control to the run; its return value becomes the exit status.
 */
#include "app/run.h"

int main() { return quorvel::run(); }
