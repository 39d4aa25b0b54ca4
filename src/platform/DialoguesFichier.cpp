/*
 * Builds modal file dialogs whose detail list reads in French. The three public choosers create a
 * dialog on the stack and hand it to Choix, which sets the mode, applies Franciser and runs it.
 * Franciser puts a proxy between the file system model and the view to rewrite its texts, and an
 * event filter that widens the columns for those texts once the dialog is shown. Both helpers are
 * children of the dialog and go away with it.
 */
#include "platform/DialoguesFichier.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QTreeView>

namespace DialoguesFichier {

namespace {

const QLocale& Francais() {
  static const QLocale francais(QLocale::French, QLocale::France);
  return francais;
}

// Divides by 1024 until the value drops below 1024 or the last unit is reached. 1536 bytes give
// "1,5 Ko"; anything beyond the terabyte range stays in "To" because the index must not pass 3.
QString Taille(qint64 octets) {
  if (octets < 1024) return QString::number(octets) + QStringLiteral(" octets");
  const char16_t* const unites[] = {u" Ko", u" Mo", u" Go", u" To"};
  double valeur = double(octets) / 1024.0;
  int unite = 0;
  while (valeur >= 1024.0 && unite < 3) valeur /= 1024.0, ++unite;
  return Francais().toString(valeur, 'f', 1) + QString::fromUtf16(unites[unite]);
}

// What the dialog lists: the kind of each entry, its size and its date.
class ListeEnFrancais : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* fichiers = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Names, icons, alignment and the other roles pass through unchanged. The cast also fails for
    // a source that is no file system model, where fileInfo would not exist.
    if (!fichiers || role != Qt::DisplayRole || index.column() == 0) return QIdentityProxyModel::data(index, role);
    // The index belongs to this proxy; the file system model accepts its own indexes only, hence
    // the mapping.
    const QFileInfo info = fichiers->fileInfo(mapToSource(index));
    switch (index.column()) {
      case 1:
        return info.isDir() ? QString() : Taille(info.size());
      case 2:
        if (info.isDir()) return QStringLiteral("Dossier");
        // suffix() is what follows the last dot, so "a.tar.gz" is listed as "Fichier gz".
        return info.suffix().isEmpty() ? QStringLiteral("Fichier") : QStringLiteral("Fichier ") + info.suffix();
      case 3:
        return Francais().toString(info.lastModified(), QStringLiteral("dd/MM/yyyy HH:mm"));
      default:
        return QIdentityProxyModel::data(index, role);
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
      static const char16_t* const kTitres[] = {u"Nom", u"Taille", u"Type", u"Date de modification"};
      // The bound matches the four titles; a further section keeps the source model's own header.
      if (section >= 0 && section < 4) return QString::fromUtf16(kTitres[section]);
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
  }
};

// Once shown, each column of the detailed list is at least as wide as its
// header and its widest text (Qt sizes them for its own, shorter texts).
class ColonnesEntieres : public QObject {
 public:
  explicit ColonnesEntieres(QFileDialog* dialogue) : QObject(dialogue) { dialogue->installEventFilter(this); }
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    // The cast holds because the filter is installed on the dialog alone. Widening waits for Show,
    // when the view has its model, fonts and a real width to measure.
    if (evenement->type() == QEvent::Show) Elargir(static_cast<QFileDialog*>(objet));
    // False lets the dialog go on to process the event itself.
    return false;
  }

 private:
  static void Elargir(QFileDialog* dialogue) {
    auto* vue = dialogue->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!vue || !vue->model()) return;
    QHeaderView* entete = vue->header();
    const QFontMetrics mesure(entete->font());
    // Header margin on both sides, room for the sort arrow, and 8 spare pixels.
    const int marges = 2 * entete->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, entete) +
                       entete->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, entete) + 8;
    // The widest text each column writes: a size, a kind, a date.
    static const char16_t* const kPlusLarges[] = {u"", u"1023 octets", u"Fichier docx", u"00/00/0000 00:00"};
    // Column 0, the name, keeps its width; the upper bound protects kPlusLarges, which has four
    // entries.
    for (int colonne = 1; colonne < entete->count() && colonne < 4; ++colonne) {
      const int titre = mesure.horizontalAdvance(vue->model()->headerData(colonne, Qt::Horizontal).toString());
      const int contenu = QFontMetrics(vue->font()).horizontalAdvance(QString::fromUtf16(kPlusLarges[colonne]));
      const int largeur = qMax(titre, contenu) + marges;
      if (entete->sectionSize(colonne) < largeur) entete->resizeSection(colonne, largeur);
    }
    // The dialog widens, within its screen, so that the four columns show
    // side by side.
    const int manque = entete->length() - vue->viewport()->width();
    if (manque > 0) {
      const QScreen* ecran = dialogue->screen();
      // Leaves 40 pixels of the screen free; without a screen the ceiling is simply the width
      // wanted.
      const int plafond = ecran ? ecran->availableGeometry().width() - 40 : dialogue->width() + manque;
      // The inner qMax keeps the dialog from shrinking. At 700 wide with 150 missing, a ceiling of
      // 1880 gives 854, while a ceiling of 660 leaves it at 700.
      dialogue->resize(qMin(dialogue->width() + manque + 4, qMax(dialogue->width(), plafond)), dialogue->height());
    }
  }
};

QStringList Choix(QFileDialog& dialogue, QFileDialog::FileMode mode) {
  dialogue.setFileMode(mode);
  if (mode == QFileDialog::Directory) dialogue.setOption(QFileDialog::ShowDirsOnly);
  // Must come before exec, since the column filter reacts to the Show event that exec causes.
  Franciser(dialogue);
  if (dialogue.exec() != QDialog::Accepted) return {};
  return dialogue.selectedFiles();
}

}  // namespace

void Franciser(QFileDialog& dialogue) {
  dialogue.setLocale(Francais());
  dialogue.setProxyModel(new ListeEnFrancais(&dialogue));
  new ColonnesEntieres(&dialogue);
}

QString OuvrirFichier(QWidget* parent, const QString& titre, const QString& depart, const QString& filtre) {
  QFileDialog dialogue(parent, titre, depart, filtre);
  // value(0) turns the empty list of a cancelled dialog into an empty string.
  return Choix(dialogue, QFileDialog::ExistingFile).value(0);
}

QStringList OuvrirFichiers(QWidget* parent, const QString& titre, const QString& depart, const QString& filtre) {
  QFileDialog dialogue(parent, titre, depart, filtre);
  return Choix(dialogue, QFileDialog::ExistingFiles);
}

QString ChoisirDossier(QWidget* parent, const QString& titre, const QString& depart) {
  QFileDialog dialogue(parent, titre, depart);
  return Choix(dialogue, QFileDialog::Directory).value(0);
}

}  // namespace DialoguesFichier
