#pragma once

#include "app_export.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

// Registro de las tarjetas de pantalla a las que se sueltan elementos arrastrados en el lienzo del
// editor. El panel de pantallas pide la clave de cada pantalla y la pone en la vista de su tarjeta; el
// lienzo pregunta qué tarjeta hay bajo el puntero y dónde está, y avisa de una llegada para que la
// tarjeta destelle. Coordenadas globales de la pantalla, las del puntero.
class APP_EXPORT DestinosPantallas : public QObject
{
    Q_OBJECT
public:
    // La clave de una pantalla: la vista de su tarjeta, mientras exista.
    class Clave
    {
    public:
        void adjuntar(QWidget* vista) { _vista = vista; }
        QWidget* vista() const { return _vista; }

    private:
        QPointer<QWidget> _vista;
    };

    explicit DestinosPantallas(QObject* padre = nullptr) : QObject(padre) {}

    // La de esa pantalla, hecha y guardada la primera vez que se pide (la tarjeta la comparte: sigue
    // valiendo aunque el registro la olvide).
    std::shared_ptr<Clave> clave(const QString& pantalla);
    bool tieneClave(const QString& pantalla) const;
    // El rectángulo global de la tarjeta: su esquina llevada a global con su tamaño; nada sin clave, sin
    // vista, con la vista sin mostrar o sin tamaño.
    std::optional<QRect> rectDe(const QString& pantalla) const;
    // La primera pantalla, en el orden en que se pidieron sus claves, cuyo rectángulo contiene el punto
    // (izquierda y arriba dentro, derecha y abajo fuera).
    std::optional<QString> bajo(QPoint global) const;
    // Otra llegada a esa pantalla: (id, cuenta + 1), que avisa siempre.
    std::pair<QString, int> avisarRecibida(const QString& pantalla);
    const std::optional<std::pair<QString, int>>& recibida() const { return _recibida; }
    // Las claves de las pantallas que ya no están en el documento se van.
    void conservarSolo(const QStringList& pantallas);

signals:
    void recibidaCambiada(const QString& pantalla, int cuenta);

private:
    QList<std::pair<QString, std::shared_ptr<Clave>>> _claves;
    std::optional<std::pair<QString, int>> _recibida;
};

// Ámbito que publica un registro a todo lo que cuelga de una vista (la pantalla del editor): un hijo de
// esa vista. Quien está fuera no encuentra ninguno.
class APP_EXPORT AmbitoDestinosPantallas : public QObject
{
    Q_OBJECT
public:
    AmbitoDestinosPantallas(QWidget* raiz, DestinosPantallas* destinos);

    DestinosPantallas* destinos() const { return _destinos; }
    // El registro del ámbito más cercano por encima de la vista (ella incluida), o nulo.
    static DestinosPantallas* of(const QWidget* vista);

private:
    QPointer<DestinosPantallas> _destinos;
};
