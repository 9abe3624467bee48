/*
 * Registers makers for the two handlers and routes fixed keys to whichever CallHandler exists at
 * the moment of the key; without one, the key is reported as not handled.
 */
#include "CallSetup.h"

#include "AppController.h"
#include "CallHandler.h"
#include "DigitMsgHandler.h"
#include "FunctionKeys.h"

void InstallCallHandlers()
{
    AppController::setObjectFactory("CallHandler", [] { return new CallHandler; });
    AppController::setObjectFactory("DigitMsgHandler", [] { return new DigitMsgHandler; });
    FunctionKeys().procFixedKey = [](quint8 keyType, quint8 keyIndex, quint8 keyEvent) {
        CallHandler *handler = CallHandler::getInstant();
        return handler != nullptr && handler->procFixedKey(keyType, keyIndex, keyEvent);
    };
}
