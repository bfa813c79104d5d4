#pragma once

#include "app_export.h"

#include "CatalogoSelector.h"

#include <QCoroTask>

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;
class QStackedLayout;

namespace SelectorParametros {

using CargadorInstalaciones = std::function<QCoro::Task<ResultadoBackend<QList<ReferenciaInstalacion>>>()>;

// Las instalaciones que lista el selector de otra instalación con una búsqueda dada: en el orden del
// cargador, sin la de quien llama y, con búsqueda, solo las que la contienen en su nombre normalizado.
APP_EXPORT QList<ReferenciaInstalacion> instalacionesListadas(const QList<ReferenciaInstalacion>& todas,
                                                              const std::optional<QString>& propia,
                                                              const QString& consulta);

// El contenido del selector de otra instalación: el campo de búsqueda y la lista (o su mensaje). Llama
// al cargador una vez, al construirse; buscar solo filtra su respuesta.
class APP_EXPORT SelectorInstalacion : public QWidget
{
    Q_OBJECT
public:
    SelectorInstalacion(CargadorInstalaciones cargador, std::optional<QString> propia,
                        std::optional<QString> mirada, std::function<void(ReferenciaInstalacion)> alElegir,
                        QWidget* padre = nullptr);

    QLineEdit* campo() const { return _campo; }
    // Las filas a la vista (vacío con un mensaje o mientras carga).
    QList<QWidget*> filas() const;
    // El mensaje a la vista, si hay: su título.
    std::optional<QString> mensaje() const;
    bool cargando() const { return !_respuesta; }
    QSize sizeHint() const override { return {396, 380}; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QCoro::Task<> _cargar();
    void _reconstruir();

    CargadorInstalaciones _cargador;
    std::optional<QString> _propia;
    std::optional<QString> _mirada;
    std::function<void(ReferenciaInstalacion)> _alElegir;
    std::optional<ResultadoBackend<QList<ReferenciaInstalacion>>> _respuesta;
    QLineEdit* _campo;
    QWidget* _cuerpo;
    QVBoxLayout* _capaCuerpo;
};

// Abre el selector de otra instalación; responde la elegida, o nada si se cancela.
APP_EXPORT QCoro::Task<std::optional<ReferenciaInstalacion>>
elegirOtraInstalacion(QWidget* contexto, CargadorInstalaciones cargador, std::optional<QString> propia,
                      std::optional<QString> mirada);

} // namespace SelectorParametros

Q_DECLARE_METATYPE(InstalacionConCloud)
