#pragma once

#include "app_export.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"

#include <QMetaType>

#include <QCoroTask>

#include <optional>

class QWidget;

Q_DECLARE_METATYPE(DiagramaDeEnlace)

using ListaDiagramasDeEnlaces = ResultadoBackend<QList<DiagramaDeEnlace>>;

// Elegir el diagrama de otro enlace, el primer paso de traer pantallas de otro diagrama: una lista con
// buscador de la lista que llega (`diagramasDeEnlaces` del repositorio), con los de la instalación que se
// edita (`cloud`) marcados "esta instalación". El elegido, o nada si se canceló o se cerró. Reanuda en el
// hilo de la interfaz al cerrarse el diálogo; la lista la espera el diálogo (quien la da mantiene vivo su
// repositorio).
APP_EXPORT QCoro::Task<std::optional<DiagramaDeEnlace>>
elegirDiagramaOrigen(QWidget* contexto, std::optional<QString> cloud,
                     QCoro::Task<ListaDiagramasDeEnlaces> lista);

namespace ElegirDiagramaOrigen {
// Los que enseña la búsqueda `consulta`, en el orden recibido: todos con una consulta en blanco; si no,
// los que contienen la consulta en su instalación o en su título (minúsculas y sin acentos los dos).
APP_EXPORT QList<DiagramaDeEnlace> filtrar(const QList<DiagramaDeEnlace>& lista, const QString& consulta);
// El subtítulo de una fila: la instalación y "esta instalación" (si lo es), los que no estén vacíos, con " ·
// ".
APP_EXPORT QString subtitulo(const DiagramaDeEnlace& d, const std::optional<QString>& cloud);

inline constexpr double anchoDialogo = 480;
inline constexpr int altoContenido = 400;
} // namespace ElegirDiagramaOrigen
