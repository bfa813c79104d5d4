#pragma once

#include <QPointer>

class DiagramaVisor;
class QWidget;

// Exportador de las pantallas de un visor (PNG, SVG, MP4). El visor se le adjunta con su clave y lo
// suelta al irse; esta versión solo recuerda el visor adjunto y aún no exporta nada.
class ExportadorDiagrama
{
public:
    explicit ExportadorDiagrama(bool todasLasPantallas = false) : _todasLasPantallas(todasLasPantallas) {}
    virtual ~ExportadorDiagrama() = default;
    ExportadorDiagrama(const ExportadorDiagrama&) = delete;
    ExportadorDiagrama& operator=(const ExportadorDiagrama&) = delete;

    bool todasLasPantallas() const { return _todasLasPantallas; }
    quint64 clave() const { return _clave; }
    DiagramaVisor* visor() const { return _visor; }

    virtual void adjuntar(quint64 clave, DiagramaVisor* visor)
    {
        _clave = clave;
        _visor = visor;
    }
    // Solo con la clave adjunta.
    virtual void soltar(quint64 clave)
    {
        if (clave != _clave)
            return;
        _clave = 0;
        _visor = nullptr;
    }
    virtual void exportar(QWidget* contexto) { Q_UNUSED(contexto); }

private:
    bool _todasLasPantallas;
    quint64 _clave = 0;
    QPointer<DiagramaVisor> _visor;
};
