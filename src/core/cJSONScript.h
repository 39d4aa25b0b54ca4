#pragma once
// Small scripts written in JSON: a script is an array of items, each a text to
// output or a command object, and running it produces one output text.
// Commands show a message ("alert"), ask the user for a text ("input"), choose
// among cases ("switch"), keep named variables ("set", "get"), compare values
// ("if") and give a text as it is ("return"); any other command name becomes a
// template call "<%NAME(parameters)%>".

#include "core/ValeurJson.h"

#include <QHash>
#include <QString>

class cStringBuilder;

// The output of a run, or the runtime error that ended it (an item or a
// parameter of the wrong kind); the output is empty then.
struct ResultatScript {
  QString sortie;
  int erreur = 0;
  QString description;

  bool Reussi() const { return erreur == 0; }
};

class cJSONScript {
 public:
  static constexpr int ErreurTypeIncompatible = 13;
  static constexpr int ErreurNullIncorrect = 94;
  static constexpr int ErreurObjetRequis = 424;

  // Reads the script and runs its items. A script that does not read cleanly
  // shows the reader's error text in the message box and gives the empty
  // output.
  ResultatScript Eval(const QString& script);
  // Runs one value of any kind.
  ResultatScript ExecCommand(const ValeurJson& valeur);

 private:
  struct Echec {
    int erreur = 0;
    QString description;
  };

  bool Executer(const ValeurJson& valeur, QString& sortie);
  bool ExecuterCommandes(const DictionnaireJson& commandes, cStringBuilder& sortie);
  bool ExecuterCommande(const QString& cle, const ValeurJson& parametre, cStringBuilder& sortie);
  bool Alerte(const DictionnaireJson& parametres);
  bool Saisie(const DictionnaireJson& parametres, cStringBuilder& sortie);
  bool Selection(const DictionnaireJson& parametres, cStringBuilder& sortie);
  bool Affecter(const DictionnaireJson& parametres);
  bool Lire(const DictionnaireJson& parametres, cStringBuilder& sortie);
  bool Condition(const DictionnaireJson& parametres, cStringBuilder& sortie);
  bool AppelModele(const QString& cle, const ValeurJson& parametre, cStringBuilder& sortie);

  // Runs the named member of the parameters (the empty text when missing).
  bool ExecuterMembre(const DictionnaireJson& parametres, const QString& nom, QString& sortie);
  // The text of a value as the regional conversion gives it, not run.
  bool TexteBrut(const ValeurJson& valeur, QString& texte);
  bool Echouer(int erreur);
  ResultatScript ResultatEchec() const;

  int m_niveau = 0;
  QHash<QString, QString> m_variables;
  Echec m_echec;
};
