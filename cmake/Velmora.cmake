# Opciones comunes de los objetivos propios.
function(velmora_opciones objetivo)
  target_compile_options(${objetivo} PRIVATE -Wall -Wextra)
  target_compile_definitions(${objetivo} PRIVATE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER)
endfunction()

# Cabecera precompilada compartida: Qt y nlohmann, con las mismas opciones que los objetivos.
set(VELMORA_PCH_CABECERAS
  <QtCore>
  <QtGui>
  <QtWidgets>
  <QtNetwork>
  <nlohmann/json.hpp>
  <QCoroTask>
  <QCoroNetworkReply>
  <QCoroSignal>
  <QCoroTimer>
  <memory>
  <optional>
  <string>
  <variant>
  <vector>)

function(velmora_pch objetivo)
  if(VELMORA_PCH)
    target_precompile_headers(${objetivo} PRIVATE ${VELMORA_PCH_CABECERAS})
  endif()
endfunction()
