#pragma once

// Las partes de un SVG unidas a valores (`_SeccionVinculosSvg`): la lista de vínculos de una imagen SVG, cada
// uno en su tarjeta (`_TarjetaVinculo`), el desplegable de las partes libres y los campos de prueba por
// fuente. La tarjeta también la usa la sección de las piezas de un modelo 3D, en su variante 3D. Nada guarda
// estado del documento: la sección se rehace con el elemento, con los valores de prueba y cuando llega el
// dibujo.

#include "ElegirFuente.h"
#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Documento/VinculoSvg.h"
#include "Diagrama/Escena/VinculosSvg.h"

#include "app_export.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Animacion;
class DesplegableEditor;
class EditorDiagramaController;
class MuestraColor;
class QLabel;
class QVBoxLayout;

namespace Propiedades {

class BotonTextoPanel;
class CampoNumero;
class EditorEscala;
class FilaDesplegable;
class ListaFilas;
class MiniBoton;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// El vínculo nuevo de una parte con su fuente: una parte de texto escribe el valor sin reglas; las demás se
// pintan por reglas (0 en gris, 1 en verde). Sin decimales fijos, con unidad y la escala por defecto.
APP_EXPORT VinculoSvg vinculoNuevo(const ParteSvg& parte, const ReferenciaParametro& fuente);
// Los modos que ofrece la tarjeta: color y escala; ocultar salvo en 3D; escribir el valor en una parte de
// texto.
APP_EXPORT QList<ModoVinculoSvg> modosVinculo(const std::optional<ParteSvg>& parte, bool variante3D);
// El vínculo en otro modo, en un paso: valor y escala guardan las reglas; color y ocultar también, y si no
// hay ninguna empiezan con una (igual a 1, en el acento).
APP_EXPORT VinculoSvg vinculoConModo(const VinculoSvg& vinculo, ModoVinculoSvg modo);
// La primera regla que se cumple para el valor; ninguna sin valor.
APP_EXPORT std::optional<int> reglaCumplida(const QList<ReglaVinculoSvg>& reglas,
                                            std::optional<double> valor);
// "Añadir condición": igual a (la última redondeada abajo) + 1, o 1 sin reglas, con el color de la paleta
// para el número de reglas que ya hay.
APP_EXPORT ReglaVinculoSvg reglaVinculoAnadida(const QList<ReglaVinculoSvg>& reglas);
// La regla con otro operador: `entre` guarda el segundo valor o toma el primero + 10; los demás lo quitan.
APP_EXPORT ReglaVinculoSvg reglaVinculoConOperador(const ReglaVinculoSvg& regla, OperadorRegla operador);
// Una fuente por clave entre los vínculos que la tienen, en el orden en que aparece cada clave.
APP_EXPORT QList<ReferenciaParametro> fuentesDeVinculos(const QList<VinculoSvg>& vinculos);
// La etiqueta del campo de prueba de una fuente: "Probar con valor" con una sola; si no, "Probar: " y su
// nombre, o "valor" sin nombre.
APP_EXPORT QString etiquetaPruebaVinculo(const ReferenciaParametro& fuente, int fuentes);

// Un campo de prueba por fuente de `vinculos` (a 8 del anterior, con la clave `prefijo` + la de la fuente):
// lo escrito es el valor de prueba de esa fuente en el controlador. La etiqueta solo se pone al crear el
// campo; con `rehacerSiCambiaLaEtiqueta`, al pasar de una fuente a varias (o al revés) el campo se hace de
// nuevo con la suya.
APP_EXPORT void camposPruebaVinculos(ConstructorFilas& f, const QPointer<EditorDiagramaController>& c,
                                     const QString& prefijo, const QList<VinculoSvg>& vinculos,
                                     bool rehacerSiCambiaLaEtiqueta = false);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

struct APP_EXPORT EntradasTarjetaVinculo
{
    VinculoSvg vinculo;
    // La parte del dibujo con ese id, o ninguna (el dibujo ya no la tiene o no se pudo leer).
    std::optional<ParteSvg> parte;
    // El valor de prueba de su fuente, o ninguno.
    std::optional<double> valor;
    std::function<void(const VinculoSvg&)> alCambiar;
    std::function<void()> alCambiarFuente;
    std::function<void()> alQuitar;
    bool variante3D = false;
    // El dibujo aún se está leyendo: sin partes todavía, la que falta no se avisa.
    bool leyendo = false;
};

// Una fila de regla: el operador, "Valor" (y "Hasta" en `entre`), el color en el modo color y quitar. La que
// se cumple con el valor de prueba se marca en el acento (160 ms).
class APP_EXPORT FilaReglaVinculo : public QWidget
{
    Q_OBJECT
public:
    explicit FilaReglaVinculo(QWidget* padre = nullptr);
    void fijar(const ReglaVinculoSvg& regla, bool conColor, bool cumplida,
               std::function<void(const ReglaVinculoSvg&)> alCambiar, std::function<void()> alQuitar);
    bool cumplida() const { return _cumplida; }
    // Cuánto se ve la marca ahora (0 a 1).
    double marca() const;
    DesplegableEditor* operador() const { return _operador; }
    CampoNumero* valor() const { return _valor; }
    CampoNumero* hasta() const { return _hasta; }
    MuestraColor* color() const { return _color; }
    MiniBoton* quitar() const { return _quitar; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void cambiar(const ReglaVinculoSvg& regla);

    DesplegableEditor* _operador;
    CampoNumero* _valor;
    CampoNumero* _hasta;
    MuestraColor* _color;
    MiniBoton* _quitar;
    ReglaVinculoSvg _regla;
    bool _cumplida = false;
    Animacion* _marca;
    std::function<void(const ReglaVinculoSvg&)> _alCambiar;
    std::function<void()> _alQuitar;
};

// `_TarjetaVinculo`: la cabecera (icono, "#" e id, quitar), el aviso de la parte que ya no está, la fuente,
// el modo y el cuerpo del modo (la escala, los decimales o las reglas con "Añadir condición").
class APP_EXPORT TarjetaVinculo : public QWidget
{
    Q_OBJECT
public:
    explicit TarjetaVinculo(QWidget* padre = nullptr);
    void fijar(EntradasTarjetaVinculo entradas);
    const EntradasTarjetaVinculo& entradas() const { return _e; }

    // Cambia la regla `indice` y entrega el vínculo cambiado.
    void _regla(int indice, const ReglaVinculoSvg& regla);

    QLabel* id() const { return _id; }
    MiniBoton* quitar() const { return _quitar; }
    QLabel* aviso() const { return _aviso; }
    QWidget* fuente() const { return _fuente; }
    QLabel* textoFuente() const { return _textoFuente; }
    DesplegableEditor* modo() const { return _modo; }
    QLabel* explicacion() const { return _explicacion; }
    EditorEscala* escala() const { return _escala; }
    FilaDesplegable* decimales() const { return _decimales; }
    QList<FilaReglaVinculo*> reglas() const;
    BotonTextoPanel* anadir() const { return _anadir; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cambiar(const VinculoSvg& vinculo);
    void ponerModos(const QList<ModoVinculoSvg>& modos);

    EntradasTarjetaVinculo _e;
    QLabel* _icono;
    QLabel* _id;
    MiniBoton* _quitar;
    QLabel* _aviso;
    QWidget* _fuente;
    QLabel* _iconoFuente;
    QLabel* _textoFuente;
    DesplegableEditor* _modo = nullptr;
    QList<ModoVinculoSvg> _modos;
    QVBoxLayout* _capaModo;
    QLabel* _explicacion;
    EditorEscala* _escala;
    FilaDesplegable* _decimales;
    QWidget* _cajaReglas;
    QVBoxLayout* _capaReglas;
    QList<FilaReglaVinculo*> _filas;
    BotonTextoPanel* _anadir;
    QString _idCompleto;
};

struct APP_EXPORT EntradasVinculosSvg
{
    std::shared_ptr<const ElementoImagen> elemento;
    QPointer<EditorDiagramaController> controlador;
    ElegirFuente elegirFuente;
};

// `_SeccionVinculosSvg`: "PARTES DEL SVG" con su texto de entrada, una tarjeta por vínculo, el desplegable
// "Vincular una parte…" de las partes libres y un campo de prueba por fuente.
class APP_EXPORT SeccionVinculosSvg : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionVinculosSvg(QWidget* padre = nullptr);
    void fijar(EntradasVinculosSvg entradas);
    ListaFilas* lista() const { return _lista; }
    // El dibujo está pedido y aún no ha llegado.
    bool leyendo() const { return _leyendo; }
    // Las partes del dibujo (vacío mientras se lee o si no se pudo leer).
    const QList<ParteSvg>& partes() const { return _partes; }

    QCoro::Task<void> _vincular(ParteSvg parte);
    void _poner(const QList<VinculoSvg>& vinculos);
    void _cambiar(int indice, const VinculoSvg& vinculo);

private:
    QCoro::Task<void> leer(QString url);
    QCoro::Task<void> cambiarFuente(int indice);
    QList<FilaPropiedades> filas();

    EntradasVinculosSvg _e;
    ListaFilas* _lista;
    QString _url;
    bool _leyendo = false;
    QList<ParteSvg> _partes;
};

APP_EXPORT FilaPropiedades seccionVinculosSvg(const QString& clave, EntradasVinculosSvg entradas);

} // namespace Propiedades
