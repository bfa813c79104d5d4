#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/FormularioBuilderData.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <tuple>

class AsaArrastre;
class ListaArrastrable;
class QAbstractButton;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;
class TabCampos;

namespace TabCamposInterno {
class CabeceraCampo;
class CabeceraSeccion;
class Plegable;
} // namespace TabCamposInterno

// Lo que la pestaña de campos pide al constructor: el formulario actual y sus operaciones.
struct APP_EXPORT OperacionesCampos
{
    std::function<FormularioBuilderData&()> actual;
    std::function<void()> agregarSeccion;
    std::function<void(const QString& seccion)> eliminarSeccion;
    std::function<void(int anterior, int nuevo)> reordenarSecciones;
    std::function<void(const QString& seccion, ElementoTipo tipo)> agregarElemento;
    std::function<void(const QString& seccion, const QString& elemento)> eliminarElemento;
    std::function<void(const QString& seccion, int anterior, int nuevo)> reordenarElementos;
    std::function<void(std::optional<IconoMaterial> inicial, std::function<void(IconoMaterial)> onSel)>
        selectorIcono;
    std::function<void()> refrescar;
};

// El color con que la pestaña marca cada tipo de campo (en el menú y en su tarjeta).
APP_EXPORT QRgb colorTipo(ElementoTipo tipo);
// El texto de la píldora de campos de una sección: "1 campo", "0 campos", "3 campos".
APP_EXPORT QString textoCuentaCampos(qsizetype n);

// La vista previa de un campo tal como lo verá quien rellena el formulario, con todo apagado; se pinta
// entera (un campo, un widget).
class APP_EXPORT VistaPreviaCampo : public QWidget
{
    Q_OBJECT
public:
    explicit VistaPreviaCampo(QWidget* padre = nullptr);
    // Copia lo que enseña del campo y se repinta (y cambia de alto si hace falta).
    void mostrar(const ElementoFormulario& elemento);
    // Lo que se lee en ella: el título, la ayuda y el texto del control.
    QString titulo() const;
    QString ayuda() const;
    QString textoControl() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int altoControl() const;
    int altoTitulo() const;
    int medirAlto(int ancho) const;

    ElementoFormulario _el;
    mutable int _anchoMedido = -1;
    mutable int _altoMedido = 0;
    mutable int _anchoTitulo = -1;
    mutable int _altoTitulo = 0;
};

// Una tarjeta de campo: la cabecera (asa, icono, tipo y etiqueta, quién lo rellena, "Requerido", borrar y la
// flecha) y, abierta, quién lo rellena, el editor y la vista previa. Escribir en sus entradas cambia el
// campo al momento y la vuelve a pintar 280 ms después de cada cambio (solo a ella).
class APP_EXPORT TarjetaElemento : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds esperaRedibujo{280};
    static constexpr int anchoEditorEnFila = 600;

    TarjetaElemento(TabCampos* tab, QString idSeccion, const ElementoFormulario& elemento,
                    QWidget* padre = nullptr);

    const QString& idElemento() const { return _idElemento; }
    // El campo del formulario actual (nada si ya no está).
    ElementoFormulario* elemento() const;
    void actualizar(int posicion, bool colaborativo);
    bool expandida() const { return _expandida; }
    // Abre o cierra el cuerpo: a la vista, con un fundido de 200 ms mientras su alto crece o mengua.
    void setExpandida(bool expandida);
    // El cuerpo se está abriendo o cerrando; cuánto se ve de él (0 cerrado, 1 abierto).
    bool plegando() const;
    double nivelCuerpo() const;
    QWidget* cuerpo() const { return _cuerpo; }
    // Pinta de nuevo cabecera y vista previa con lo que tiene el campo.
    void redibujar();
    int redibujos() const { return _redibujos; }

    AsaArrastre* asa() const { return _asa; }
    QLineEdit* entradaEtiqueta() const { return _etiqueta; }
    QLineEdit* entradaAyuda() const { return _ayuda; }
    QLineEdit* entradaOpciones() const { return _opciones; }
    QLineEdit* entradaTituloBloque() const { return _tituloBloque; }
    QPlainTextEdit* entradaContenidoBloque() const { return _contenidoBloque; }
    QAbstractButton* chipRequerido() const;
    QAbstractButton* botonEliminar() const;
    QAbstractButton* botonIcono() const;
    QAbstractButton* chipEmisor() const;
    QAbstractButton* chipReceptor() const;
    QWidget* muestrasFondo() const { return _muestras; }
    QWidget* filaRellenaPor() const { return _filaRellenaPor; }
    QLabel* insignia() const { return _insignia; }
    VistaPreviaCampo* vistaPrevia() const { return _vista; }
    QBoxLayout* filaEditor() const { return _filaEditor; }
    QString textoCabecera() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _debounce();
    void _construirEditor(QVBoxLayout* cuerpo);
    void _buildRellenaPor(QVBoxLayout* cuerpo);

    QPointer<TabCampos> _tab;
    QString _idSeccion;
    QString _idElemento;
    ElementoTipo _tipo;
    int _posicion = 0;
    bool _colaborativo = false;
    bool _expandida = true;
    int _redibujos = 0;
    // Lo último que se pintó en la cabecera aparte de su texto.
    std::optional<std::tuple<std::optional<IconoMaterial>, RellenaPor, bool, bool>> _vistoEnCabecera;
    TabCamposInterno::CabeceraCampo* _cabecera;
    AsaArrastre* _asa;
    QWidget* _cuerpo;
    TabCamposInterno::Plegable* _plegable;
    QWidget* _filaRellenaPor = nullptr;
    QLabel* _insignia;
    QBoxLayout* _filaEditor = nullptr;
    QLineEdit* _etiqueta = nullptr;
    QLineEdit* _ayuda = nullptr;
    QLineEdit* _opciones = nullptr;
    QLineEdit* _tituloBloque = nullptr;
    QPlainTextEdit* _contenidoBloque = nullptr;
    QWidget* _muestras = nullptr;
    VistaPreviaCampo* _vista;
};

// Una tarjeta de sección: su cabecera (asa, icono, color, "Sección N", título, cuántos campos y borrar), el
// título y la descripción, sus campos (que se ordenan arrastrándolos dentro de ella) y "Añadir campo".
class APP_EXPORT TarjetaSeccion : public QWidget
{
    Q_OBJECT
public:
    TarjetaSeccion(TabCampos* tab, const SeccionFormulario& seccion, QWidget* padre = nullptr);

    const QString& idSeccion() const { return _idSeccion; }
    SeccionFormulario* seccion() const;
    void actualizar(int posicion, bool colaborativo);
    // Solo la cabecera (título, icono, color, cuenta).
    void redibujarCabecera();

    AsaArrastre* asa() const { return _asa; }
    QLineEdit* entradaTitulo() const { return _titulo; }
    QLineEdit* entradaDescripcion() const { return _descripcion; }
    QAbstractButton* botonIcono() const;
    QAbstractButton* botonColor() const;
    QAbstractButton* botonEliminar() const;
    QAbstractButton* botonAnadirCampo() const { return _anadir; }
    ListaArrastrable* listaCampos() const { return _lista; }
    QWidget* cajaVacia() const { return _vacia; }
    TarjetaElemento* tarjeta(const QString& idElemento) const;
    QString textoPosicion() const;
    QString textoTitulo() const;
    QString textoCuenta() const;
    // La hoja del color de cabecera.
    void _mostrarSelectorColor();
    // El menú de tipos de "Añadir campo".
    void abrirMenuAnadir();

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QPointer<TabCampos> _tab;
    QString _idSeccion;
    int _posicion = 0;
    TabCamposInterno::CabeceraSeccion* _cabecera;
    AsaArrastre* _asa;
    QLineEdit* _titulo;
    QLineEdit* _descripcion;
    ListaArrastrable* _lista;
    QWidget* _vacia;
    QAbstractButton* _anadir;
    QHash<QString, QPointer<TarjetaElemento>> _tarjetas;
};

// La segunda pestaña del constructor, "Campos": el constructor de campos del formulario actual. No guarda
// nada propio: cada `actualizar` vuelve a leer el formulario y conserva las tarjetas por el id de su sección
// o su campo, con lo escrito en ellas.
class APP_EXPORT TabCampos : public QWidget
{
    Q_OBJECT
public:
    explicit TabCampos(OperacionesCampos operaciones, QWidget* padre = nullptr);

    void actualizar();
    const OperacionesCampos& operaciones() const { return _op; }
    FormularioBuilderData& actual() const { return _op.actual(); }

    TarjetaSeccion* tarjeta(const QString& idSeccion) const;
    TarjetaElemento* tarjetaElemento(const QString& idElemento) const;
    ListaArrastrable* listaSecciones() const { return _lista; }
    QAbstractButton* botonAnadirSeccion() const { return _anadirSeccion; }
    QWidget* pagina() const { return _pagina; }

private:
    OperacionesCampos _op;
    QWidget* _pagina;
    ListaArrastrable* _lista;
    QAbstractButton* _anadirSeccion;
    QHash<QString, QPointer<TarjetaSeccion>> _tarjetas;
};

// El menú de "Añadir campo": una entrada por tipo, con su icono, su nombre y su descripción.
class APP_EXPORT MenuAnadirCampo : public QWidget
{
    Q_OBJECT
public:
    MenuAnadirCampo(std::function<void(ElementoTipo)> alElegir, QWidget* padre = nullptr);
    QAbstractButton* entrada(ElementoTipo tipo) const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QList<QAbstractButton*> _entradas;
};
