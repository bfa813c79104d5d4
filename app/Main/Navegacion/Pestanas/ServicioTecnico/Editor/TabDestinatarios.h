#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class QCheckBox;
class QGraphicsOpacityEffect;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// El círculo de "cargando" del constructor, girando con los fotogramas del reloj del proyecto.
class APP_EXPORT AnilloConstructor : public QWidget
{
    Q_OBJECT
public:
    AnilloConstructor(int lado, QRgb color, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {_lado, _lado}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    int _lado;
    QRgb _color;
    Animacion* _giro;
};

// Lo que la pestaña de destinatarios enseña, tal como lo tiene el estado del constructor.
struct APP_EXPORT DatosDestinatarios
{
    QStringList correos;
    QSet<QString> activos;
    QSet<QString> eliminando;
    std::optional<QString> editando;
    bool cargando = true;
    bool guardando = false;
};

// Las operaciones del constructor que llaman sus controles.
struct APP_EXPORT OperacionesDestinatarios
{
    std::function<void()> agregarCorreo;
    std::function<void(const QString&)> eliminarCorreo;
    std::function<void(const QString&, bool)> cambiarActivo;
    std::function<void(const QString&)> guardarEdicionCorreo;
    std::function<void(const QString&)> empezarEdicionCorreo;
    std::function<void()> cancelarEdicionCorreo;
};

// Una fila de destinatario: la casilla de activo, el correo, la píldora "Activo", el lápiz y la papelera; en
// edición, el campo de edición compartido (que el constructor rellena y enfoca) con la marca y la cruz. Se
// funde a transparente (180 ms) mientras se borra y vuelve si el borrado falla. Su alto va al de su contenido
// en 220 ms (ease-out), anclado arriba: mientras se borra se cierra hasta nada y vuelve si el borrado falla.
class APP_EXPORT CorreoItem : public QWidget
{
    Q_OBJECT
public:
    CorreoItem(QString email, QLineEdit* edicionCorreoCtrl, const OperacionesDestinatarios* operaciones,
               QWidget* padre = nullptr);

    void actualizar(bool activo, bool eliminando, bool editando, bool guardando);
    const QString& email() const { return _email; }
    bool enEdicion() const { return _editando; }
    double opacidad() const;
    // El alto al que va (nada mientras se borra) y el que tiene ahora camino de él.
    int altoObjetivo() const;
    int altoVisto() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QCheckBox* casilla() const { return _casilla; }
    QToolButton* botonEditar() const { return _editar; }
    QToolButton* botonBorrar() const { return _borrar; }
    QToolButton* botonAceptar() const { return _aceptar; }
    QToolButton* botonCancelar() const { return _cancelar; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void elidir();
    void colocar();
    // Lleva el alto hacia el objetivo de ahora si cambió (desde el que se ve).
    void seguirAlto();

    QString _email;
    QLineEdit* _edicion;
    const OperacionesDestinatarios* _operaciones;
    // Lo que se ve de la fila, con su alto entero y arriba: la fila lo recorta mientras cambia de alto.
    QWidget* _contenido;
    QHBoxLayout* _fila;
    QCheckBox* _casilla;
    QLabel* _texto;
    QLabel* _pildora;
    QToolButton* _editar;
    QToolButton* _borrar;
    QToolButton* _aceptar;
    QToolButton* _cancelar;
    QGraphicsOpacityEffect* _efecto;
    Animacion* _fundido;
    Animacion* _alto;
    int _altoDesde = 0;
    int _altoHasta = -1;
    bool _activo = false;
    bool _eliminando = false;
    bool _editando = false;
};

// La fila de añadir: el campo (el marco de campo que da quien abre el constructor) y, desde 500 de ancho, el
// botón de solo icono a su derecha (52 × 48); más estrecha, el botón debajo a todo el ancho con "Añadir" (48
// de alto).
class APP_EXPORT FilaAnadirCorreo : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoMinimoEnLinea = 500;

    explicit FilaAnadirCorreo(QWidget* campo, QWidget* padre = nullptr);
    void setGuardando(bool guardando);
    bool enLinea() const { return _enLinea; }
    QPushButton* boton() const { return _boton; }
    QWidget* campo() const { return _campo; }

signals:
    void anadir();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void colocar(bool enLinea);

    QWidget* _campo;
    QPushButton* _boton;
    AnilloConstructor* _anillo;
    QGridLayout* _rejilla;
    bool _enLinea = false;
    bool _colocada = false;
    bool _guardando = false;
};

// La tercera pestaña del constructor: los correos que reciben el formulario. No guarda estado ni escribe
// nada: lo enseña todo desde el estado del constructor y cada control llama a una de sus operaciones.
class APP_EXPORT TabDestinatarios : public QWidget
{
    Q_OBJECT
public:
    // `campoAnadir`: el campo de añadir ya enmarcado, sobre el controlador de texto del correo nuevo.
    TabDestinatarios(QWidget* campoAnadir, QLineEdit* edicionCorreoCtrl, OperacionesDestinatarios operaciones,
                     QWidget* padre = nullptr);

    void actualizar(const DatosDestinatarios& datos);

    FilaAnadirCorreo* filaAnadir() const { return _filaAnadir; }
    QList<CorreoItem*> filas() const;
    CorreoItem* fila(const QString& email) const { return _filas.value(email); }
    QString textoPildora() const;

private:
    OperacionesDestinatarios _operaciones;
    QLineEdit* _edicion;
    QLabel* _pildora;
    FilaAnadirCorreo* _filaAnadir;
    QWidget* _cargando;
    QWidget* _vacio;
    QVBoxLayout* _lista;
    QHash<QString, CorreoItem*> _filas;
};
