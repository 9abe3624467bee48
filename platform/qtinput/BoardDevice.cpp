/*
 * Closes the descriptor and paces reopening: from 100, the 100th ready() calls open().
 */
#include "BoardDevice.h"

#include "devio/DevIo.h"

BoardDevice::~BoardDevice()
{
    if (fd >= 0)
        DevClose(fd);
}

bool BoardDevice::ready()
{
    if (fd >= 0)
        return true;
    if (retryIn > 0 && --retryIn > 0)
        return false;
    return open();
}
