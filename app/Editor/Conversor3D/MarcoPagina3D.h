#pragma once

#include "Kit/Dialogos/MarcoDialogoEditor.h"

#include <QJsonObject>
#include <QRgb>
#include <QString>
#include <QStringView>

class QLabel;
class QWidget;

// El marco de las páginas que trabajan un modelo en la vista web (la conversión y la separación): el título,
// el reenvío de la consola a la ruta "log" de su servidor (relativa a la dirección, que lleva la clave), el
// informe de fallos de la página, el mapa de importación de three.js bajo `three`, los valores de la página
// en `window.<global>` como JSON y su módulo.
namespace MarcoPagina3D {

struct Partes
{
    QString titulo;
    // El script que informa de los fallos, antes del módulo para que también cuente uno de sus bibliotecas.
    QStringView fallos;
    // La dirección de three.js ("<base>web/three/").
    QString three;
    QString global;
    QJsonObject valores;
    QString modulo;
};

QString pagina(const Partes& partes);

// Un objeto como JSON dentro de un <script>: "</" no puede cerrar el bloque.
QString jsonEnScript(const QJsonObject& objeto);

// El marco de sus dos diálogos: la tarjeta del momento, que se cambia por otra fundiéndose en ella si
// `fundir` y la de antes se ve (la de antes sale del diálogo ya y se borra después: puede ser su botón el que
// llamó), y la página de trabajo, que forma parte de la ventana (si no, Chromium la frena) en una esquina de
// 2 × 2, sin recibir nada y por encima.
MarcoDialogoEditor* cambiarTarjeta(QWidget* dialogo, MarcoDialogoEditor* anterior,
                                   MarcoDialogoEditor::Opciones opciones, bool fundir);
void alojarPagina(QWidget* dialogo, QWidget* pagina);

// Un texto de sus tarjetas: partido en líneas, a `px` píxeles, del color dado y en negrita si se pide.
QLabel* texto(const QString& t, QRgb color, double px, bool negrita = false, QWidget* padre = nullptr);

} // namespace MarcoPagina3D
