/*
 * Hands over to BootSplashMain and returns its result as exit status.
 */
#include "BootSplash.h"

int main()
{
    return BootSplashMain();
}
