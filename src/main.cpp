/*
 * Hands control to app::Main, whose result becomes the process exit status.
 */
#include "app/app.h"

int main() { return app::Main(); }
