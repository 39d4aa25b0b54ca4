#include "core/ImpressionHtml.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace ImpressionHtml {

namespace {

// Laid out for the printer's page and painted page by page: no page
// numbers or extra margins of QTextDocument::print, and no page request
// after the last one.
bool PeindrePages(QTextDocument& document, QPrinter& imprimante) {
  QPainter peintre;
  if (!peintre.begin(&imprimante)) return false;
  document.documentLayout()->setPaintDevice(&imprimante);
  const QRectF page(QPointF(0, 0), imprimante.pageRect(QPrinter::DevicePixel).size());
  document.setPageSize(page.size());
  const int pages = document.pageCount();
  for (int i = 0; i < pages; ++i) {
    if (i > 0 && !imprimante.newPage()) return false;
    peintre.save();
    peintre.translate(0, -i * page.height());
    document.drawContents(&peintre, page.translated(0, i * page.height()));
    peintre.restore();
  }
  return peintre.end();
}

}  // namespace

QWidget* FenetreDuDialogue(QWidget* parent) {
  if (parent) return parent->window();
  if (QWidget* active = QApplication::activeWindow()) return active;
  // The program's largest window on screen (its main window).
  QWidget* plusGrande = nullptr;
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (fenetre->isVisible() && fenetre->windowType() == Qt::Window &&
        (!plusGrande || fenetre->width() * fenetre->height() > plusGrande->width() * plusGrande->height()))
      plusGrande = fenetre;
  return plusGrande;
}

namespace {

// The page read by QTextDocument: loading is done at once.
class MoteurTexte : public Moteur {
 public:
  void Charger(const QString& fichier, std::function<void()> pret) override {
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray octets = f.readAll();
    QStringDecoder decodeur(QStringConverter::encodingForHtml(octets).value_or(QStringConverter::Utf8));
    const QString html = decodeur(octets);
    // Pictures of the page are found beside it.
    m_document.setMetaInformation(QTextDocument::DocumentUrl,
                                  QUrl::fromLocalFile(QFileInfo(fichier).absoluteFilePath()).toString());
    m_document.setHtml(html);
    pret();
  }
  void ChargerTexte(const QString& html, std::function<void()> pret) override {
    m_document.setHtml(html);
    pret();
  }
  void Apercu(QWidget* parent) override {
    QPrinter imprimante(QPrinter::HighResolution);
    QPrintPreviewDialog dialogue(&imprimante, FenetreDuDialogue(parent));
    dialogue.setWindowTitle(QStringLiteral("Aperçu avant impression"));
    dialogue.setWindowModality(Qt::ApplicationModal);
    QObject::connect(&dialogue, &QPrintPreviewDialog::paintRequested, &dialogue,
                     [this](QPrinter* p) { PeindrePages(m_document, *p); });
    dialogue.exec();
  }
  bool Imprimer(QPrinter& imprimante) override {
    return PeindrePages(m_document, imprimante) && imprimante.printerState() != QPrinter::Error &&
           imprimante.printerState() != QPrinter::Aborted;
  }

 private:
  QTextDocument m_document;
};

Fabrique& FabriqueInstallee() {
  static Fabrique fabrique;
  return fabrique;
}

// One preview waiting for its page: shown once the page is ready, dropped
// when the time runs out first. It lives until one of the two happens.
class AttenteApercu : public QObject {
 public:
  AttenteApercu(QWidget* parent, int delaiMs) : m_parent(parent), m_moteur(NouveauMoteur()) {
    m_delai.setSingleShot(true);
    // Never before the time given: a coarse timer may fire 5 % early.
    m_delai.setTimerType(Qt::PreciseTimer);
    connect(&m_delai, &QTimer::timeout, this, &QObject::deleteLater);
    m_delai.start(delaiMs);
  }
  Moteur& LeMoteur() { return *m_moteur; }
  std::function<void()> QuandPret() {
    return [moi = QPointer<AttenteApercu>(this)] {
      // Shown from the event loop, also when the page was ready at once.
      if (moi) QTimer::singleShot(0, moi.data(), [m = moi.data()] { m->Montrer(); });
    };
  }

 private:
  void Montrer() {
    if (!m_delai.isActive()) return;
    m_delai.stop();
    m_moteur->Apercu(m_parent.data());
    deleteLater();
  }

  QPointer<QWidget> m_parent;
  std::unique_ptr<Moteur> m_moteur;
  QTimer m_delai;
};

// The engine once its page is loaded, waiting (events keep running) at most
// delaiMs; nullptr when the page was not ready in time.
std::unique_ptr<Moteur> Attendre(const std::function<void(Moteur&, std::function<void()>)>& charger, int delaiMs) {
  std::unique_ptr<Moteur> moteur = NouveauMoteur();
  // The engine may say it is ready after the wait gave up.
  const auto pret = std::make_shared<bool>(false);
  QEventLoop boucle;
  charger(*moteur, [pret, boucle = QPointer<QEventLoop>(&boucle)] {
    *pret = true;
    if (boucle) boucle->quit();
  });
  if (!*pret) {
    QTimer::singleShot(delaiMs, Qt::PreciseTimer, &boucle, &QEventLoop::quit);
    boucle.exec(QEventLoop::ExcludeUserInputEvents);
  }
  return *pret ? std::move(moteur) : nullptr;
}

}  // namespace

void DefinirFabrique(Fabrique fabrique) { FabriqueInstallee() = std::move(fabrique); }

std::unique_ptr<Moteur> NouveauMoteur() {
  if (FabriqueInstallee()) return FabriqueInstallee()();
  return std::make_unique<MoteurTexte>();
}

void AfficherApercuFichier(const QString& fichier, QWidget* parent, int delaiMs) {
  auto* attente = new AttenteApercu(parent, delaiMs);
  attente->LeMoteur().Charger(fichier, attente->QuandPret());
}

void AfficherApercuTexte(const QString& html, QWidget* parent, int delaiMs) {
  auto* attente = new AttenteApercu(parent, delaiMs);
  attente->LeMoteur().ChargerTexte(html, attente->QuandPret());
}

bool AttendreEtAfficherApercu(const QString& fichier, QWidget* parent, int delaiMs) {
  const std::unique_ptr<Moteur> moteur =
      Attendre([&fichier](Moteur& m, std::function<void()> pret) { m.Charger(fichier, std::move(pret)); }, delaiMs);
  if (!moteur) return false;
  moteur->Apercu(parent);
  return true;
}

bool ImprimerFichier(const QString& fichier, QPrinter& imprimante, int delaiMs) {
  const std::unique_ptr<Moteur> moteur =
      Attendre([&fichier](Moteur& m, std::function<void()> pret) { m.Charger(fichier, std::move(pret)); }, delaiMs);
  return moteur && moteur->Imprimer(imprimante);
}

bool ImprimerTexte(const QString& html, QPrinter& imprimante, int delaiMs) {
  const std::unique_ptr<Moteur> moteur =
      Attendre([&html](Moteur& m, std::function<void()> pret) { m.ChargerTexte(html, std::move(pret)); }, delaiMs);
  return moteur && moteur->Imprimer(imprimante);
}

QByteArray PageUtf8(const QString& html) {
  static const QRegularExpression jeuDeclare(QStringLiteral("<meta[^>]*charset"),
                                             QRegularExpression::CaseInsensitiveOption);
  if (jeuDeclare.match(html).hasMatch()) return html.toUtf8();
  static const QRegularExpression tete(QStringLiteral("<head[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression racine(QStringLiteral("<html[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  const QString meta = QStringLiteral("<meta charset=\"utf-8\">");
  QString page = html;
  if (const QRegularExpressionMatch m = tete.match(page); m.hasMatch())
    page.insert(m.capturedEnd(), meta);
  else if (const QRegularExpressionMatch r = racine.match(page); r.hasMatch())
    page.insert(r.capturedEnd(), QStringLiteral("<head>") + meta + QStringLiteral("</head>"));
  else
    page.prepend(QStringLiteral("<head>") + meta + QStringLiteral("</head>"));
  return page.toUtf8();
}

bool EcrirePage(const QString& fichier, const QString& html, QString* erreur) {
  QSaveFile f(fichier);
  const QByteArray octets = PageUtf8(html);
  if (f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size() && f.commit()) return true;
  if (erreur) *erreur = f.errorString();
  return false;
}

}  // namespace ImpressionHtml
