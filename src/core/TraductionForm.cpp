/*
 * Translates a whole window in place from the process's translation table. TraduireForm first
 * makes sure the table is loaded, then gathers the window's descendants and handles them one by
 * one, the title last. Each control is matched to an Adaptateur, a pair of functions that read and
 * write its text, so the translation step itself knows nothing of widget classes. The functions
 * hold the control's bare pointer and must not outlive it.
 */
#include "core/Traduction.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <optional>

namespace {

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
    // A separator or an action without text has nothing to translate, and an empty result lets
    // TraduireControle go on to the other kinds.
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
  // On a combo box that is not editable, setCurrentText only selects an existing item: a
  // translation missing from the list changes nothing.
  if (auto* liste = qobject_cast<QComboBox*>(controle))
    return Adaptateur{[=] { return liste->currentText(); }, [=](const QString& t) { liste->setCurrentText(t); }};
  // The program's own controls that carry a text (panels, event boxes).
  if (controle->metaObject()->indexOfProperty("Text") >= 0)
    return Adaptateur{[=] { return controle->property("Text").toString(); },
                      [=](const QString& t) { controle->setProperty("Text", t); }};
  return std::nullopt;
}

// The property is found by name at run time, so this code needs no header of the controls that
// declare it.
std::optional<Adaptateur> LibelleBouton(QObject* controle) {
  if (controle->metaObject()->indexOfProperty("Libelle") < 0) return std::nullopt;
  return Adaptateur{[=] { return controle->property("Libelle").toString(); },
                    [=](const QString& t) { controle->setProperty("Libelle", t); }};
}

void TraduireAvec(const Adaptateur& adaptateur) {
  const QString avant = adaptateur.lire();
  const QString apres = Traduire(avant);
  // Writing only on a difference spares needless change signals and, in text editors, the loss of
  // cursor and undo history. Traduire also trims, so " Nom " without a translation is still
  // rewritten as "Nom".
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
    // The composite itself is in the list, but not its parts: the editor inside a combo box would
    // otherwise be translated a second time.
    if (!EstComposite(enfant)) Controles(enfant, controles);
  }
}

// The first kind that fits decides. A control with a text whose name holds "Liste" stops here
// untranslated, even if it also has a Libelle property.
void TraduireControle(QObject* controle) {
  if (const auto libelle = Libelle(controle)) return TraduireAvec(*libelle);
  if (const auto texte = Texte(controle)) {
    if (!controle->objectName().contains(QStringLiteral("Liste"))) TraduireAvec(*texte);
    return;
  }
  if (const auto libelle = LibelleBouton(controle)) TraduireAvec(*libelle);
}

}  // namespace

void TraduireForm(QWidget* forme) {
  if (!forme) return;
  if (!Traduction::ChargerTable()) return;
  QList<QObject*> controles;
  // The list is complete before the first text is written, so a setter that adds or removes
  // children cannot disturb the walk.
  Controles(forme, controles);
  for (QObject* controle : controles) TraduireControle(controle);
  const QString titre = Traduire(forme->windowTitle());
  if (titre != forme->windowTitle()) forme->setWindowTitle(titre);
}
