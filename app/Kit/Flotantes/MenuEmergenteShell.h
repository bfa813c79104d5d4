#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QColor>
#include <QWidget>

#include <QCoroTask>

#include <optional>
#include <vector>

// Menú emergente blanco de esquinas redondeadas del shell: una fila por opción con su icono y su
// texto en el color de la opción. Devuelve el valor elegido, o ninguno si se cierra sin elegir.
class APP_EXPORT MenuEmergenteShell : public QWidget
{
    Q_OBJECT
public:
    // Lo que muestra una fila.
    struct Contenido
    {
        IconoMaterial icono;
        QString texto;
        QColor colorIcono;
        QColor colorTexto;
        int pesoTexto = 500;
        bool iconoRelleno = true;
    };
    struct Opcion
    {
        QString valor;
        Contenido contenido;
    };
    struct Estilo
    {
        double radio = 14;
        int altoFila = 40;
        double tamanoIcono = 19;
        double separacion = 10;
        double tamanoTexto = 13.5;
        int margenHorizontal = 16;
        int margenVertical = 6;
    };
    enum class Anclaje
    {
        Ninguno,
        ArribaIzquierda,
        AbajoCentro
    };

    MenuEmergenteShell(std::vector<Opcion> opciones, Estilo estilo, QWidget* padre = nullptr);

    // Abre el menú con su punto de anclaje en `global` y espera a que se cierre.
    QCoro::Task<std::optional<QString>> elegir(QPoint global, Anclaje anclaje);
    // Abre el menú sin esperar.
    void abrir(QPoint global, Anclaje anclaje);
    const std::vector<Opcion>& opciones() const { return _opciones; }
    // Elige la opción de la posición dada (lo que hace un clic en su fila).
    void elegirFila(int fila);
    // La caja de esa fila en el menú.
    QRectF rectFila(int fila) const;

    QSize sizeHint() const override;

signals:
    void cerrado(std::optional<QString> valor);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    int filaEn(QPointF punto) const;

    std::vector<Opcion> _opciones;
    Estilo _estilo;
    int _encima = -1;
    std::optional<QString> _elegido;
    bool _avisado = false;
    static constexpr int sombra = 10;
};
