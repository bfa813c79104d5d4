#pragma once

#include "ControlesTabController.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;

// El segmento activo de cada grupo de filtros ("tipo", "equipo") y su fundido: cuando cambia, el nuevo
// entra y el de antes sale en 180 ms. Dura más que las reconstrucciones de la pestaña.
class FundidoFiltros : public QObject
{
public:
    explicit FundidoFiltros(QObject* padre) : QObject(padre) {}

    // Anota el activo del grupo (si cambió, arranca el fundido) y devuelve la animación del grupo.
    Animacion* seguir(const QString& grupo, const QString& activo);
    // Énfasis (0..1) del segmento `segmento` (su nombre) de `grupo`.
    double enfasis(const QString& grupo, const QString& segmento) const;

private:
    struct Fundido
    {
        QString activo;
        QString anterior;
        Animacion* anim = nullptr;
    };
    QHash<QString, Fundido> _grupos;
};

// Segmento de un filtro: texto pequeño; el activo, en negrita roja dentro de una pastilla teñida. El
// énfasis (0 gris, 1 activo) lo da quien lo crea, que funde el cambio de activo.
class SegmentoFiltro : public QPushButton
{
public:
    SegmentoFiltro(const QString& etiqueta, bool activo, const QString& nombre,
                   std::function<double()> enfasis, Animacion* anim);
    double enfasis() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    std::function<double()> _enfasis;
};

// Los filtros de la pestaña: "TIPO" (con dos tipos al menos) y "EQUIPO" (con más de un equipo), cada uno
// una tira de segmentos. En ancho van en una línea si caben en `anchoVentana`; si no, uno bajo otro.
class FiltrosControles : public QWidget
{
    Q_OBJECT
public:
    FiltrosControles(const ControlesTabController& estado, FundidoFiltros* fundido, bool movil,
                     int anchoVentana, QWidget* padre);

signals:
    void tipoElegido(ControlesTabController::FiltroTipo tipo);
    // Nada: todos los equipos.
    void equipoElegido(const std::optional<QString>& controlUuid);
};
