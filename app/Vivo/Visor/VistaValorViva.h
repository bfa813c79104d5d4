#pragma once

#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Escena/NodoDiagrama.h"
#include "Vivo/Controles/ConfirmacionEscritura.h"

#include <QImage>
#include <QString>

#include <limits>
#include <memory>
#include <optional>

// Vista viva del valor de un elemento de parámetro, dentro del marco de su elemento: pinta con el
// pintor del tipo el texto que le toca (o los puntos de carga en lugar del valor), atenúa cuando el
// equipo no tiene conexión y pone encima la insignia de la confirmación de una escritura. No guarda
// más estado que el de sus animaciones: cada aviso de los valores la recalcula.
class VistaValorViva : public NodoDiagrama
{
public:
    // Fundido del texto del valor cuando cambia lo que se muestra.
    static constexpr qint64 fundidoTextoMs = 300;
    // Cambio de atenuación y de insignia.
    static constexpr qint64 atenuacionMs = 250;
    static constexpr double opacidadSinConexion = 0.45;
    // Tras una transición pintada a medias, el tiempo durante el que se sigue pidiendo el fotograma de
    // reposo (un nodo fuera de la vista no se pinta y no debe mantener el reloj en marcha).
    static constexpr qint64 esperaReposoMs = 1000;

    enum class Forma
    {
        // Los tres puntos de carga en lugar del valor.
        puntos,
        valor,
        // "—" fijo: el parámetro no está disponible.
        marcador,
        // El contenido de un comando con su etiqueta.
        comando
    };

    struct Estado
    {
        Forma forma = Forma::puntos;
        // El del valor, "—" del marcador o la etiqueta del comando.
        QString texto;
        std::optional<double> valor;
        QString ayuda;
        double opacidad = 1;
        std::shared_ptr<const ConfirmacionEscritura> confirmacion;
        // Valor que el equipo sigue mostrando, para la ayuda de la insignia.
        std::optional<QString> textoEquipo;

        bool operator==(const Estado&) const = default;
    };

    explicit VistaValorViva(std::shared_ptr<const ElementoParametro> elemento);

    const ElementoParametro& elemento() const { return *_elemento; }
    const Estado& estado() const { return _estado; }
    // Caja de la insignia en coordenadas propias; vacía sin confirmación.
    QRectF cajaInsignia() const;
    // Texto de ayuda de la insignia; vacío sin ella.
    QString ayudaInsignia() const;

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    void olvidarCaches() override;
    bool pendiente() const override { return _pendiente || NodoDiagrama::pendiente(); }
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override { return true; }
    bool animado(qint64 ahoraMs) const override;
    QRectF areaPintada() const override;
    QRectF areaFueraDeCaja(QSizeF tamano) const override;
    void pintarFueraDeCaja(QPainter& pintor, const ContextoPintura& contexto) override;
    QString claseVista() const override { return QStringLiteral("valorVivo"); }

protected:
    virtual Estado calcular() const = 0;
    // Fija el estado recién calculado; verdadero si cambia lo que se ve.
    bool fijar(Estado estado, qint64 ahoraMs);

private:
    void pintarForma(QPainter& pintor, const ContextoPintura& contexto, Forma forma, const QString& texto,
                     std::optional<double> valor) const;
    void pintarPuntos(QPainter& pintor, qint64 ahoraMs) const;
    // Lo que se ve sin animación (etiqueta y valor) desde su imagen a la escala del dispositivo: el
    // texto no se vuelve a componer en cada fotograma que repinta su caja.
    void pintarDeCache(QPainter& pintor, const ContextoPintura& contexto);
    double opacidadEn(qint64 ahoraMs) const;
    // Fin de la última de las transiciones (texto, atenuación, insignia) en marcha.
    qint64 finTransiciones() const;

    std::shared_ptr<const ElementoParametro> _elemento;
    std::shared_ptr<const ElementoParametro> _comoComando;
    bool _conEstado = false;
    Estado _estado;
    // Lo que se veía antes del último cambio de texto o de forma.
    Forma _formaAntes = Forma::puntos;
    QString _textoAntes;
    std::optional<double> _valorAntes;
    qint64 _inicioTexto = std::numeric_limits<qint64>::min() / 2;
    double _opacidadDesde = 1;
    qint64 _inicioOpacidad = std::numeric_limits<qint64>::min() / 2;
    qint64 _inicioInsignia = std::numeric_limits<qint64>::min() / 2;
    // Etiqueta y valor a `_escalaCache`; `_origenCache`: su esquina en coordenadas propias.
    QImage _cache;
    quint64 _firmaCache = 0;
    double _escalaCache = 0;
    QPointF _origenCache;
    // Sin presupuesto, la imagen se quedó sin rehacer.
    bool _pendiente = false;
    // Si la última pintura cayó dentro de una transición, su fin: hasta pintar el reposo el nodo sigue
    // animado (si no, el último fotograma a medias se queda en pantalla, con los puntos del fundido).
    std::optional<qint64> _reposoPendienteDesde;
};
