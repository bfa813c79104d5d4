#pragma once

#include "app_export.h"

#include <QColor>
#include <QString>
#include <QWidget>

class Animacion;
class QLineEdit;

// Campo de texto de las cajas de inicio de sesión: borde redondeado que cambia con el foco, icono
// delante, etiqueta que sube al borde al escribir, botón de ojo opcional detrás y el mensaje de
// error debajo.
//
//   ╭─ Correo ─────────────────────────╮
//   │ ✉  ana@empresa.es            👁  │
//   ╰──────────────────────────────────╯
//     Ingresa tu correo                    ← solo con error
class APP_EXPORT CampoLogin : public QWidget
{
    Q_OBJECT
public:
    struct Bordes
    {
        QColor reposo;
        double anchoReposo = 1.0;
        QColor foco;
        double anchoFoco = 2.0;
    };

    static constexpr int altoCampo = 52;
    static constexpr int altoError = 20;

    CampoLogin(char16_t icono, QString etiqueta, QWidget* padre = nullptr);

    QLineEdit* edicion() const { return _edicion; }
    QString texto() const;
    void setTexto(const QString& texto);
    QString etiqueta() const { return _etiqueta; }
    void setPista(const QString& pista);
    void setOculto(bool oculto);
    bool oculto() const;
    // Botón detrás del texto con el glifo dado (sin glifo, ninguno).
    void setIconoOjo(char16_t glifo);
    void setBordes(Bordes bordes);
    // Contorno fijo que sustituye a los de reposo y foco (sin color: los normales).
    void setBordeForzado(QColor color, double ancho);
    void setEditable(bool editable);

    QString error() const { return _error; }
    void setError(const QString& error);

    QRect zonaOjo() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void textoCambiado(const QString& texto);
    void ojoPulsado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void colocar();
    bool etiquetaArriba() const;

    char16_t _icono;
    QString _etiqueta;
    QString _error;
    char16_t _iconoOjo = 0;
    Bordes _bordes;
    QColor _bordeForzado;
    double _anchoForzado = 0;
    QLineEdit* _edicion;
    Animacion* _subida;
};
