#pragma once

#include "app_export.h"

#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class Animacion;
class QVBoxLayout;

// Aviso del paso de resumen: caja verde con `textoCompleto` cuando no falta nada, o caja roja con
// "Falta completar:" y una fila pulsable por cada pendiente, que lleva al paso correspondiente. Con
// `enlaces`, cada fila acaba en su texto subrayado ("Ir a datos generales") en lugar del chevrón.
class APP_EXPORT AvisoResumenAsistente : public QWidget
{
    Q_OBJECT
public:
    using Pendiente = std::pair<QString, std::function<void()>>;

    AvisoResumenAsistente(std::vector<Pendiente> pendientes, QString textoCompleto, QWidget* padre = nullptr);

    // Cambia el contenido; la caja cambia de alto suavemente en 250 ms.
    void actualizar(std::vector<Pendiente> pendientes, QString textoCompleto,
                    std::vector<QString> enlaces = {});
    bool completo() const { return _pendientes.empty(); }
    // Pulsa la fila de la posición dada.
    void pulsarPendiente(int posicion);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void construir();
    int altoNatural() const;

    std::vector<Pendiente> _pendientes;
    std::vector<QString> _enlaces;
    QString _textoCompleto;
    QWidget* _interior = nullptr;
    Animacion* _alto;
    int _altoDesde = 0;
    int _altoHasta = 0;
};
