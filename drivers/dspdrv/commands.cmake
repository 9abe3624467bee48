# Command builders: the field packer and the channel, protocol, coder,
# conference and runtime commands.
target_sources(ac49x PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Ac49xPack.c ${CMAKE_CURRENT_LIST_DIR}/Ac49xChannel.c
  ${CMAKE_CURRENT_LIST_DIR}/Ac49xVoice.c ${CMAKE_CURRENT_LIST_DIR}/Ac49xRuntime.c
  ${CMAKE_CURRENT_LIST_DIR}/Ac49xCallerId.c)
