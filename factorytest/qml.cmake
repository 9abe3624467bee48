# The QML screens, compiled in as resources under /qml/TK420_Production/.
set(FACTORY_QML_FILES
  main.qml
)
list(TRANSFORM FACTORY_QML_FILES PREPEND qml/TK420_Production/)
qt_add_resources(factorytest factoryqml
  PREFIX /qml/TK420_Production
  BASE qml/TK420_Production
  FILES ${FACTORY_QML_FILES})
