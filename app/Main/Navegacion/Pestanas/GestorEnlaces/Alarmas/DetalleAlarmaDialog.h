#pragma once

#include "app_export.h"

#include "Dravium/Alarma.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <chrono>

class Animacion;
class QLabel;
class Temporizador;

// Efecto de elevación al pasar el puntero: en 220 ms (curva de salida) el contenido sube 2·t px sobre
// una sombra negra de opacidad 0,1 + 0,1·t, desplazada 4 + 4·t y desenfocada 14 + 10·t; en reposo la
// sombra sigue ahí.
class APP_EXPORT HoverElevado : public QWidget
{
    Q_OBJECT
public:
    static constexpr int margen = 14;

    HoverElevado(QWidget* hijo, double radio, QWidget* padre = nullptr);

    QWidget* hijo() const { return _hijo; }
    double progreso() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void colocar();

    QWidget* _hijo;
    double _radio;
    Animacion* _anim;
};

// Diálogo con todo lo que se sabe de una alarma: título, origen, severidad, estado, duración y un
// bloque de trazabilidad que se copia al portapapeles con un toque.
class APP_EXPORT DetalleAlarmaDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoMaximo = 460;
    static constexpr std::chrono::milliseconds avisoCopiado{1600};

    explicit DetalleAlarmaDialog(Alarma alarma, QWidget* padre = nullptr);
    ~DetalleAlarmaDialog() override;

    // Filas del bloque (con "ID en cloud"), sin las vacías o "—".
    static QList<QPair<QString, QString>> filasTrazabilidad(const Alarma& alarma);
    // Texto copiado: "Clave: valor" por línea, sin "ID en cloud" ni salto final.
    static QString textoCopiable(const Alarma& alarma);

    const Alarma& alarma() const { return _alarma; }
    bool copiado() const { return _copiado; }
    bool temporizadorPendiente() const;
    QWidget* bloque() const { return _bloque; }
    // Copia el bloque. Tras la espera, nada si el diálogo ya no existe.
    QCoro::Task<> copiar();

    // 460 de ancho y el alto de todo el contenido (el navegador lo limita a la ventana).
    QSize sizeHint() const override;

private:
    void _fijarCopiado(bool copiado);

    Alarma _alarma;
    bool _copiado = false;
    Temporizador* _temporizador;
    Animacion* _aviso;
    QLabel* _textoAviso = nullptr;
    QWidget* _bloque = nullptr;
    QWidget* _contenido = nullptr;
};

// Muestra el detalle de una alarma como diálogo modal y acaba al cerrarse. No depende de quien lo
// abre: solo la alarma y un widget de contexto para encontrar el navegador.
APP_EXPORT QCoro::Task<> mostrarDetalleAlarma(QWidget* contexto, Alarma alarma);
