#pragma once

#include "app_export.h"

#include "Aviso.h"
#include "Plataforma/Resultado.h"

#include <QImage>
#include <QString>

#include <QCoroTask>

#include <optional>

class NotificadorEscritorio;

// Un aviso como notificación del escritorio, con su insignia redonda del color del aviso.
namespace PresentacionAviso {

// Identificador de la notificación de un aviso: el del aviso, o un hash de 31 bits de su clave de grupo.
APP_EXPORT quint32 identificador(const DatosAviso& datos);
// Texto de su botón ("Ver instalación" o "Ver alarmas"); solo lo lleva un aviso con enlace.
APP_EXPORT QString textoBoton(const DatosAviso& datos);

// La insignia de 96 × 96: un disco con degradado del color y el icono del tipo en blanco.
APP_EXPORT QImage dibujarInsignia(const QString& tipo, QRgb color);
// Nombre del fichero de la insignia de ese tipo y color ("velmora_aviso_alarma_ffbe2918.png").
APP_EXPORT QString nombreInsignia(const QString& tipo, QRgb color);
// La ruta de la insignia del aviso en la caché propia del usuario: la dibuja la primera vez y después
// reusa el fichero. Nada si no hay carpeta de fiar o no se pudo escribir.
APP_EXPORT std::optional<QString> _insignia(const DatosAviso& datos);

// Enseña el aviso: título la instalación, cuerpo la cabecera y el resumen, la insignia y, con enlace y
// si el servidor sabe de acciones, su botón y la pulsación del cuerpo; crítica si el aviso va en rojo.
// El fallo (sin bus, sin servidor) llega a quien llama.
APP_EXPORT QCoro::Task<Resultado<quint32, QString>> pintarAviso(NotificadorEscritorio* notificador,
                                                                DatosAviso datos);

} // namespace PresentacionAviso
