# Lower half: board hooks, host port, packet transport, firmware download
# and device configuration.
target_sources(ac49x PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Ac49xBoard.c ${CMAKE_CURRENT_LIST_DIR}/Ac49xHpi.c
  ${CMAKE_CURRENT_LIST_DIR}/Ac49xTransport.c ${CMAKE_CURRENT_LIST_DIR}/Ac49xBoot.c
  ${CMAKE_CURRENT_LIST_DIR}/Ac49xDevice.c)
