#pragma once

#include "app_export.h"

#include "FormulariosRepositorio.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class Animacion;
class EfectoShell;
class FormularioDinamico;
class QLabel;
class QLineEdit;
class QScrollArea;
class QAction;
class QToolButton;
class QVBoxLayout;

// El sitio del aviso del borrador, arriba del formulario: su alto va al de su tarjeta (con 14 de margen
// debajo), o a nada sin ella, en 260 ms (ease-out cúbica), con la tarjeta anclada arriba. Una tarjeta que
// aparece donde no había ninguna entra en 380 ms (ease-out cúbica) desde transparente y 8 px por encima de
// su sitio; cambiar una tarjeta por otra solo cambia el alto. Sin tarjeta y ya cerrado, se oculta.
class APP_EXPORT MarcoAviso : public QWidget
{
    Q_OBJECT
public:
    static constexpr int margenInferior = 14;
    static constexpr double subidaEntrada = 8;

    explicit MarcoAviso(QWidget* padre = nullptr);

    // Pone `tarjeta` (o ninguna) en lugar de la que hubiera, que se va en seguida.
    void poner(QWidget* tarjeta);
    QWidget* tarjeta() const { return _tarjeta; }
    // El alto al que va con este ancho, y el que tiene ahora camino de él.
    int altoObjetivo(int ancho) const;
    int altoVisto(int ancho) const;
    // La opacidad y el desplazamiento vertical de la entrada (1 y 0 fuera de ella).
    double opacidadEntrada() const;
    double desplazamientoEntrada() const;
    bool animando() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override { return altoVisto(ancho); }

protected:
    bool event(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void colocar();
    void aplicarEntrada();

    QPointer<QWidget> _tarjeta;
    // Es de `_tarjeta` (setGraphicsEffect) mientras entra.
    QPointer<EfectoShell> _efecto;
    Animacion* _alto;
    Animacion* _entrada;
    int _desde = 0;
};

// Una entrada que se valida: su contenido y, debajo, el error en rojo. `regla` da el error ("" si vale). Con
// `alInteractuar`, se valida en cuanto la persona la cambia; si no, solo con el formulario entero (y, una vez
// enseñado un error, otra vez en cada cambio, para quitarlo en cuanto se corrige).
class APP_EXPORT CampoValidado : public QWidget
{
    Q_OBJECT
public:
    CampoValidado(const QString& idElemento, std::function<QString()> regla, bool alInteractuar,
                  QWidget* padre = nullptr);

    QVBoxLayout* columna() const { return _columna; }
    bool validar();
    const QString& error() const { return _error; }
    void tocado();

signals:
    void errorCambiado(bool conError);

private:
    std::function<QString()> _regla;
    bool _alInteractuar;
    QString _error;
    QVBoxLayout* _columna;
    QLabel* _textoError;
};

// Interruptor animado del formulario: acento encendido, gris translúcido apagado.
class APP_EXPORT InterruptorFormulario : public QWidget
{
    Q_OBJECT
public:
    explicit InterruptorFormulario(bool encendido, QWidget* padre = nullptr);
    bool encendido() const { return _encendido; }
    void setEncendido(bool encendido);
    QSize sizeHint() const override { return {44, 26}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _encendido;
    Animacion* _posicion;
};

// El avatar redondo de un compañero: su foto (por la caché de medios) si tiene, si no la inicial de su nombre
// en mayúscula, o "?" sin nombre; una foto que no carga deja el círculo tintado.
class APP_EXPORT AvatarUsuario : public QWidget
{
    Q_OBJECT
public:
    AvatarUsuario(const UsuarioSelector& usuario, int radio, QWidget* padre = nullptr);
    QString inicial() const;
    bool conFoto() const { return !_foto.isNull(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QCoro::Task<> cargar(QString url);

    UsuarioSelector _usuario;
    int _radio;
    QImage _foto;
};

// La tarjeta azul del receptor de un formulario de dos partes: el elegido con su botón de quitar, la búsqueda
// y la lista de compañeros (hasta 220 de alto; se desplaza solo con más de 4), o el círculo mientras carga.
class APP_EXPORT SelectorReceptor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int altoMaximoLista = 220;
    static constexpr int filasSinDesplazar = 4;

    explicit SelectorReceptor(FormularioDinamico* formulario, QWidget* padre = nullptr);

    // Vuelve a leer del formulario el elegido, la carga y los candidatos.
    void refrescar();
    void setConError(bool conError);
    QLineEdit* cajaBusqueda() const { return _caja; }
    QAction* limpiarBusqueda() const { return _limpiarBusqueda; }
    QScrollArea* lista() const { return _lista; }
    // Los ids de las filas que se ven, en orden.
    QStringList filas() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void reconstruirLista();

    FormularioDinamico* _formulario;
    bool _conError = false;
    QWidget* _elegido;
    QVBoxLayout* _columnaElegido;
    QWidget* _cargando;
    QWidget* _marcoCaja;
    QLineEdit* _caja;
    QAction* _limpiarBusqueda;
    QScrollArea* _lista;
    QWidget* _contenidoLista;
    QLabel* _vacio;
    QString _firmaLista;
};
