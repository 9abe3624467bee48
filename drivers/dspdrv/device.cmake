# Upper half: the dspdrv module (device file /dev/kvAcDrv, /proc tuning
# entry, 10 ms timer, channel layer, packet pump, recording).
phone_add_kmodule(NAME dspdrv SOURCES ${CMAKE_CURRENT_LIST_DIR}/AcDrv.c ${CMAKE_CURRENT_LIST_DIR}/AcDrvChnl.c
  ${CMAKE_CURRENT_LIST_DIR}/AcDrvPump.c ${CMAKE_CURRENT_LIST_DIR}/AcDrvUtil.c)
target_link_libraries(dspdrv PRIVATE ac49x phonecommon)
add_dependencies(simboard dspdrv)
