#include "Plataforma/Visores/VisorHtmlScreen.h"

#include "Plataforma/Visores/BarraVisor.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

VisorHtmlScreen::VisorHtmlScreen(const QString& nombre, const QString& html, std::function<void()> cerrar,
                                 bool barraCompleta, QWidget* padre)
    : QWidget(padre), _vista(new VistaWeb(this))
{
    setObjectName(u"visorHtml"_s);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(new BarraVisor(nombre, barraCompleta, std::move(cerrar), this));
    columna->addWidget(_vista, 1);
    _vista->fijarSinNavegar(true);
    // Sin origen propio: la página no hereda el de la aplicación ni uno de fichero.
    _vista->mostrarHtml(html, QUrl(u"about:blank"_s));
}

QString VisorHtmlScreen::titulo() const
{
    return _vista->vista()->page()->title();
}
