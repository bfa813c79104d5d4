#pragma once

#include "app_export.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class Animacion;

// Una zona de la pantalla donde se sueltan archivos arrastrados desde el escritorio. Mientras pasan por
// encima, un velo la cubre: lo de debajo desenfocado (una captura tomada al entrar el arrastre, no en cada
// fotograma), un degradado oscuro, un filo blanco y en el centro la nube con "Suelta los archivos para
// subirlos", que late. Entra y sale en 250 ms (fundido y escala). Al soltar da a su dueño las rutas locales
// en el orden en que llegan y espera a que acabe; lo que se suelta mientras tanto espera su turno detrás.
// Deshabilitada, es solo su contenido: ni velo ni destino de lo que se suelta.
class APP_EXPORT DropUploadArea : public QWidget
{
    Q_OBJECT
public:
    using AlSoltar = std::function<QCoro::Task<>(QStringList)>;
    static constexpr std::chrono::milliseconds duracion{250};
    static constexpr std::chrono::milliseconds duracionPulso{900};
    static constexpr double sigma = 6.0;

    DropUploadArea(QWidget* contenido, AlSoltar onFilesDropped, bool enabled, QWidget* padre = nullptr);
    ~DropUploadArea() override;

    QWidget* contenido() const { return _contenido; }
    bool habilitada() const { return _habilitada; }
    void setHabilitada(bool habilitada);
    // El velo está puesto (también mientras sale).
    bool arrastrando() const { return _arrastrando; }
    // 0 a 1, la opacidad del velo; su escala (0,95 a 1) y la del centro con el latido (0,95 a 1,05).
    double opacidad() const;
    double escala() const;
    double pulso() const;
    bool atendiendo() const { return _atendiendo; }
    // Tandas soltadas que esperan a que acabe la que se atiende.
    int enEspera() const { return static_cast<int>(_pendientes.size()); }
    QWidget* velo() const { return _velo; }

protected:
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dragLeaveEvent(QDragLeaveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    friend class VeloSoltar;
    void entrar();
    void salir();
    QCoro::Task<> atender();

    QWidget* _contenido;
    AlSoltar _alSoltar;
    bool _habilitada;
    bool _arrastrando = false;
    bool _atendiendo = false;
    QList<QStringList> _pendientes;
    Animacion* _animacion;
    Animacion* _latido;
    QWidget* _velo;
    QImage _desenfocado;
};
