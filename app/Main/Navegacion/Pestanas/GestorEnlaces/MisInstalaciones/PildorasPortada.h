#pragma once

#include "app_export.h"

#include "ValorPortada.h"

#include "Kit/Marco/EtiquetaAcortada.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class IconoParametroAnimado;
class QLabel;

// Una píldora de cristal con el icono animado opcional, el texto del valor y (salvo en compacto) su
// nombre. Ancho máximo 170; el nombre completo queda en el tooltip.
//
//   ╭──────────────────────╮
//   │ [icono]   20,5 °C    │  ← 13 (11,5 compacto), peso 800, cifras tabulares
//   │        Aspiración    │  ← 9,5, peso 600 (no en compacto)
//   ╰──────────────────────╯
class APP_EXPORT PildoraValorPortada : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoMaximo = 170;

    PildoraValorPortada(QString nombre, QString texto, bool sinDato, bool compacto,
                        std::optional<TipoIcono> icono, std::optional<bool> encendido,
                        QWidget* padre = nullptr);

    void setLectura(QString texto, bool sinDato, std::optional<bool> encendido);
    const QString& texto() const { return _texto; }
    bool sinDato() const { return _sinDato; }
    IconoParametroAnimado* icono() const { return _icono; }
    EtiquetaAcortada* etiquetaTexto() const { return _etiquetaTexto; }
    EtiquetaAcortada* etiquetaNombre() const { return _etiquetaNombre; }

private:
    void _pintarColores();

    QString _texto;
    bool _sinDato;
    bool _compacto;
    IconoParametroAnimado* _icono = nullptr;
    EtiquetaAcortada* _etiquetaTexto = nullptr;
    EtiquetaAcortada* _etiquetaNombre = nullptr;
};

// La columna de píldoras de una tarjeta, alineada a la derecha; cada píldora entra una vez (380 + 70·i
// ms, ease-out cúbica, de 12 px a la derecha y transparente a su sitio).
class APP_EXPORT ValoresPortada : public QWidget
{
    Q_OBJECT
public:
    ValoresPortada(QList<ValorPortada> valores, QHash<QString, double> lecturas, bool compacto,
                   QWidget* padre = nullptr);

    // Nuevos números: solo cambia el texto de cada píldora.
    void setLecturas(const QHash<QString, double>& lecturas);
    const QList<PildoraValorPortada*>& pildoras() const { return _pildoras; }
    static std::chrono::milliseconds duracionEntrada(int indice);
    static int separacion(bool compacto) { return compacto ? 4 : 5; }

private:
    QList<ValorPortada> _valores;
    QList<PildoraValorPortada*> _pildoras;
};

// Diálogo "Icono del valor": "Sin icono", el sugerido (si lo hay) y los 30 tipos. Acaba con el tipo
// elegido (nada dentro para "Sin icono") o sin resultado si se cancela o se descarta.
struct EleccionIconoValor
{
    std::optional<TipoIcono> icono;
};
APP_EXPORT QCoro::Task<std::optional<EleccionIconoValor>>
elegirIconoValor(QWidget* contexto, std::optional<TipoIcono> actual, std::optional<TipoIcono> sugerido);
// Los tipos del diálogo en su orden: el sugerido primero y luego los demás.
APP_EXPORT QList<TipoIcono> tiposDialogoIcono(std::optional<TipoIcono> sugerido);
APP_EXPORT QString etiquetaTipoIcono(TipoIcono tipo);
