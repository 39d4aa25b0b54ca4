#include "core/Traduction.h"

#include "core/Fichiers.h"
#include "core/TraitementChaines.h"
#include "platform/Environnement.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

using TraitementChaines::SansBlancs;

TableTraduction& TableProcessus() {
  static TableTraduction table;
  return table;
}

void ChargerTable() {
  if (!TableProcessus().EstVide()) return;
  const QString chemin = Traduction::CheminFichier();
  const QFileInfo info(chemin);
  if (!info.isFile()) return;
  // An empty file has no line at all; LireFichier cannot tell it from one
  // empty line.
  const QStringList lignes =
      info.size() == 0 ? QStringList() : Fichiers::LireFichier(chemin).split(QStringLiteral("\r\n"));
  TableProcessus() = TableTraduction::DepuisLignes(lignes);
}

// The texts of one control as the window designer knew them.
struct Adaptateur {
  std::function<QString()> lire;
  std::function<void(const QString&)> ecrire;
};

std::optional<Adaptateur> Libelle(QObject* controle) {
  if (auto* etiquette = qobject_cast<QLabel*>(controle)) {
    // A label that shows a picture is a picture control: it has no caption.
    const bool image = etiquette->text().isEmpty() && !etiquette->pixmap().isNull();
    if (image) return std::nullopt;
    return Adaptateur{[=] { return etiquette->text(); }, [=](const QString& t) { etiquette->setText(t); }};
  }
  if (auto* bouton = qobject_cast<QAbstractButton*>(controle))
    return Adaptateur{[=] { return bouton->text(); }, [=](const QString& t) { bouton->setText(t); }};
  if (auto* cadre = qobject_cast<QGroupBox*>(controle))
    return Adaptateur{[=] { return cadre->title(); }, [=](const QString& t) { cadre->setTitle(t); }};
  if (auto* menu = qobject_cast<QMenu*>(controle))
    return Adaptateur{[=] { return menu->title(); }, [=](const QString& t) { menu->setTitle(t); }};
  if (auto* action = qobject_cast<QAction*>(controle)) {
    if (action->isSeparator() || action->text().isEmpty()) return std::nullopt;
    return Adaptateur{[=] { return action->text(); }, [=](const QString& t) { action->setText(t); }};
  }
  return std::nullopt;
}

std::optional<Adaptateur> Texte(QObject* controle) {
  if (auto* ligne = qobject_cast<QLineEdit*>(controle))
    return Adaptateur{[=] { return ligne->text(); }, [=](const QString& t) { ligne->setText(t); }};
  if (auto* zone = qobject_cast<QPlainTextEdit*>(controle))
    return Adaptateur{[=] { return zone->toPlainText(); }, [=](const QString& t) { zone->setPlainText(t); }};
  if (auto* zone = qobject_cast<QTextEdit*>(controle))
    return Adaptateur{[=] { return zone->toPlainText(); }, [=](const QString& t) { zone->setPlainText(t); }};
  if (auto* liste = qobject_cast<QComboBox*>(controle))
    return Adaptateur{[=] { return liste->currentText(); }, [=](const QString& t) { liste->setCurrentText(t); }};
  // The program's own controls that carry a text (panels, event boxes).
  if (controle->metaObject()->indexOfProperty("Text") >= 0)
    return Adaptateur{[=] { return controle->property("Text").toString(); },
                      [=](const QString& t) { controle->setProperty("Text", t); }};
  return std::nullopt;
}

std::optional<Adaptateur> LibelleBouton(QObject* controle) {
  if (controle->metaObject()->indexOfProperty("Libelle") < 0) return std::nullopt;
  return Adaptateur{[=] { return controle->property("Libelle").toString(); },
                    [=](const QString& t) { controle->setProperty("Libelle", t); }};
}

void TraduireAvec(const Adaptateur& adaptateur) {
  const QString avant = adaptateur.lire();
  const QString apres = Traduire(avant);
  if (apres != avant) adaptateur.ecrire(apres);
}

// A control made of parts (the program's own controls, a combo box and its
// editor) is translated as a whole, not part by part.
bool EstComposite(const QObject* controle) {
  return controle->metaObject()->indexOfClassInfo("ControleUtilisateur") >= 0 || qobject_cast<const QComboBox*>(controle) ||
         qobject_cast<const QAbstractSpinBox*>(controle);
}

// The window's controls in their order, inner containers included.
void Controles(QObject* parent, QList<QObject*>& controles) {
  for (QObject* enfant : parent->children()) {
    controles.append(enfant);
    if (!EstComposite(enfant)) Controles(enfant, controles);
  }
}

void TraduireControle(QObject* controle) {
  if (const auto libelle = Libelle(controle)) return TraduireAvec(*libelle);
  if (const auto texte = Texte(controle)) {
    if (!controle->objectName().contains(QStringLiteral("Liste"))) TraduireAvec(*texte);
    return;
  }
  if (const auto libelle = LibelleBouton(controle)) TraduireAvec(*libelle);
}

}  // namespace

TableTraduction TableTraduction::DepuisLignes(const QStringList& lignes) {
  TableTraduction table;
  table.m_table = QStringLiteral("|");
  for (const QString& ligne : lignes) {
    // A line without "|" is no pair. Kept as its bare text, its closing bar
    // and the next line's opening bar would make it read as a pair with an
    // empty translation; it keeps its place as an empty line instead, so the
    // first line stays first.
    const QString paire = SansBlancs(ligne);
    table.m_table += u'|' + (paire.contains(u'|') ? paire : QString()) + u'|';
  }
  return table;
}

QString TableTraduction::Traduire(const QString& texte) const {
  const QString s = SansBlancs(texte);
  if (m_table.isEmpty()) return s;
  const QString cherche = QStringLiteral("||") + s + u'|';
  const qsizetype position = m_table.indexOf(cherche);
  if (position <= 0) return s;
  const qsizetype debut = position + cherche.size();
  const qsizetype fin = m_table.indexOf(u'|', debut);
  return m_table.mid(debut, fin < 0 ? -1 : fin - debut);
}

QString TableTraduction::TraduireInverse(const QString& texte) const {
  const QString s = SansBlancs(texte);
  if (m_table.isEmpty()) return s;
  const qsizetype position = m_table.indexOf(u'|' + s + QStringLiteral("||"));
  if (position <= 0) return s;
  const qsizetype debut = m_table.lastIndexOf(u'|', position - 1) + 1;
  return m_table.mid(debut, position - debut);
}

QString Traduire(const QString& texte) { return TableProcessus().Traduire(texte); }

QString TraduireInverse(const QString& texte) { return TableProcessus().TraduireInverse(texte); }

void TraduireForm(QWidget* forme) {
  if (!forme) return;
  ChargerTable();
  if (TableProcessus().EstVide()) return;
  QList<QObject*> controles;
  Controles(forme, controles);
  for (QObject* controle : controles) TraduireControle(controle);
  const QString titre = Traduire(forme->windowTitle());
  if (titre != forme->windowTitle()) forme->setWindowTitle(titre);
}

namespace Traduction {

QString CheminFichier() { return Environnement::ProgramFiles() + QStringLiteral("/Brennix/translation.txt"); }

void Reinitialiser() { TableProcessus() = TableTraduction(); }

}  // namespace Traduction
