#pragma once
// The program's input dialog: every question that asks the user for a text
// goes through DemanderSaisie, which hands it to one replaceable answerer. The
// program installs the real dialog; tests install a scripted answerer.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class RepondeurSaisie {
 public:
  virtual ~RepondeurSaisie() = default;
  // The text entered, the empty text when the user cancels.
  virtual QString Saisir(const QString& invite, const QString& titre, const QString& defaut) = 0;
};

// Asks with the prompt invite, in a dialog titled titre, offering defaut;
// returns the text entered or the empty text on cancel.
QString DemanderSaisie(const QString& invite, const QString& titre = QString(), const QString& defaut = QString());

// Installs the answerer (nullptr: none, every question is cancelled and
// logged).
void DefinirRepondeurSaisie(std::shared_ptr<RepondeurSaisie> repondeur);

// Answerer of the tests: answers from a queue (the empty text, a cancel, once
// it is used up) and records every question.
class RepondeurSaisieScripte : public RepondeurSaisie {
 public:
  struct Question {
    QString invite;
    QString titre;
    QString defaut;
  };

  void Prevoir(const QString& reponse) { m_reponses.append(reponse); }
  QString Saisir(const QString& invite, const QString& titre, const QString& defaut) override;

  const QList<Question>& Questions() const { return m_questions; }
  // Installs a new scripted answerer and returns it.
  static std::shared_ptr<RepondeurSaisieScripte> Installer();

 private:
  QStringList m_reponses;
  QList<Question> m_questions;
};
