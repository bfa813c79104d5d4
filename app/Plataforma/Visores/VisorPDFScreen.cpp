#include "Plataforma/Visores/VisorPDFScreen.h"

#include "Plataforma/Visores/BarraVisor.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

VisorPDFScreen::VisorPDFScreen(QByteArray bytes, const QString& nombre, std::function<void()> cerrar,
                               QWidget* padre)
    : QWidget(padre), _bytes(std::move(bytes)), _buffer(new QBuffer(&_bytes, this)),
      _documento(new QPdfDocument(this)), _vista(new QPdfView(this))
{
    setObjectName(u"visorPdf"_s);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(new BarraVisor(nombre, false, std::move(cerrar), this));
    columna->addWidget(_vista, 1);
    _buffer->open(QIODevice::ReadOnly);
    _documento->load(_buffer);
    _vista->setPageMode(QPdfView::PageMode::MultiPage);
    _vista->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    _vista->setDocument(_documento);
}

VisorPDFScreen::~VisorPDFScreen()
{
    _vista->setDocument(nullptr);
    _documento->close();
    // El dibujante de páginas de la vista (Qt 6.4) pinta en un hilo que para al irse pero nunca borra: cada
    // PDF abierto dejaba un QThread perdido. Pasarlo a un solo hilo antes de irse lo para y lo borra.
    for (QPdfPageRenderer* dibujante : _vista->findChildren<QPdfPageRenderer*>())
        dibujante->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
}

int VisorPDFScreen::paginas() const
{
    return _documento->status() == QPdfDocument::Status::Ready ? _documento->pageCount() : 0;
}
