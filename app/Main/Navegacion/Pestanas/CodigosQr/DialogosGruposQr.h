#pragma once

#include "app_export.h"

#include "ArbolGruposQr.h"
#include "CodigosQrRepositorio.h"

#include "Kit/Dialogos/DialogoEditor.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QVBoxLayout;

// El nombre de un grupo: diálogo con el campo "Nombre del grupo". El nombre recortado, o nada si se cancela;
// un nombre en blanco no se acepta (el diálogo sigue abierto).
APP_EXPORT QCoro::Task<std::optional<QString>> pedirNombreGrupoQr(QWidget* contexto, QString titulo,
                                                                  QString inicial = {},
                                                                  std::optional<QString> subtitulo = {});

// Lo elegido en el selector de grupo: el grupo (nada: arriba) y su ruta escrita (vacía arriba).
struct APP_EXPORT EleccionGrupoQr
{
    std::optional<qint64> id;
    QString ruta;
};
Q_DECLARE_METATYPE(EleccionGrupoQr)

// Una fila del selector: el grupo (nada: la fila de arriba) y su profundidad.
struct APP_EXPORT FilaGrupoQr
{
    std::optional<GrupoQr> grupo;
    int profundidad = 0;
};

// Las filas: la de arriba y, por niveles ordenados por nombre, cada grupo seguido de los suyos; un grupo
// excluido se queda fuera con todo lo que tiene debajo.
APP_EXPORT QList<FilaGrupoQr> filasElegirGrupoQr(const ArbolGruposQr& arbol, const QSet<qint64>& excluir);

// El selector de grupo: carga los grupos él mismo, marca el sitio actual con "Está aquí" y permite crear un
// grupo en cualquier fila (se elige al momento). Nada si se cancela.
APP_EXPORT QCoro::Task<std::optional<EleccionGrupoQr>>
elegirGrupoQr(QWidget* contexto, std::optional<qint64> actual, CodigosQrRepositorio* repositorio,
              QSet<qint64> excluir = {}, std::optional<QString> subtitulo = {},
              QString titulo = QStringLiteral("Mover a grupo"));

// El contenido del selector, con su estado (árbol o error) y la carga en curso.
class APP_EXPORT ListaElegirGrupoQr final : public QWidget
{
    Q_OBJECT
public:
    ListaElegirGrupoQr(ContextoDialogoEditor dialogo, std::optional<qint64> actual,
                       CodigosQrRepositorio* repositorio, QSet<qint64> excluir, QWidget* padre = nullptr);

    const std::optional<ArbolGruposQr>& arbol() const { return _arbol; }
    const std::optional<QString>& error() const { return _error; }
    // Las filas que se ven ahora (widgets con el nombre de objeto "filaGrupoQr_<id>" o "filaGrupoQr_raiz").
    QList<QWidget*> filas() const;

private:
    QCoro::Task<> _cargar();
    QCoro::Task<> _nuevo(std::optional<qint64> sitio);
    void _mostrar();

    ContextoDialogoEditor _dialogo;
    std::optional<qint64> _actual;
    QPointer<CodigosQrRepositorio> _repositorio;
    QSet<qint64> _excluir;
    std::optional<ArbolGruposQr> _arbol;
    std::optional<QString> _error;
    QVBoxLayout* _capa;
    QWidget* _cuerpo = nullptr;
};
