/*
 * Interprets a small JScript-like script against a window. `Lexer` turns the text into identifier,
 * string, number and punctuation tokens. `Runner` reads one token ahead and evaluates as it
 * parses: there is no syntax tree, and every member read, assignment or call acts on the DOM the
 * moment it is parsed. Script values are `Val`s, which tag a `Variant` with the object they stand
 * for (window, event, document or an element). Calls of bare names go to the caller's
 * `ScriptFunction`. All failures are thrown through `Fail` as `dom::kScriptError`.
 */
#include "frontend/script.h"

#include "platform/automation/vb.h"

namespace pelmar::frontend {

namespace {

// Never returns, which lets the lexer and runner end non-void functions with a call to it.
[[noreturn]] void Fail(std::u16string description) {
  ThrowHr(dom::kScriptError, std::move(description), u"Pelmar front end");
}

enum class Tok { Ident, String, Number, Punct, End };

struct Token {
  Tok kind = Tok::End;
  std::u16string text;
};

class Lexer {
 public:
  explicit Lexer(std::u16string_view src) : s_(src) {}

  // Skips spaces, tabs and line breaks. The end of the text yields an End token; any character
  // outside the recognised classes stops the script with a syntax error.
  Token Next() {
    while (i_ < s_.size() && (s_[i_] == u' ' || s_[i_] == u'\t' || s_[i_] == u'\r' || s_[i_] == u'\n')) ++i_;
    if (i_ >= s_.size()) return {Tok::End, {}};
    char16_t c = s_[i_];
    if (c == u'\'' || c == u'"') return String(c);
    if (IsIdentStart(c)) {
      std::size_t b = i_;
      while (i_ < s_.size() && (IsIdentStart(s_[i_]) || (s_[i_] >= u'0' && s_[i_] <= u'9'))) ++i_;
      return {Tok::Ident, std::u16string(s_.substr(b, i_ - b))};
    }
    // A '-' starts a number only when a digit follows it, so "-5" is one Number token. A '-'
    // anywhere else is not punctuation and fails.
    if ((c >= u'0' && c <= u'9') || (c == u'-' && i_ + 1 < s_.size() && s_[i_ + 1] >= u'0' && s_[i_ + 1] <= u'9')) {
      std::size_t b = i_++;
      while (i_ < s_.size() && ((s_[i_] >= u'0' && s_[i_] <= u'9') || s_[i_] == u'.')) ++i_;
      return {Tok::Number, std::u16string(s_.substr(b, i_ - b))};
    }
    if (std::u16string_view(u".(),;+=").find(c) != std::u16string_view::npos) {
      ++i_;
      return {Tok::Punct, std::u16string(1, c)};
    }
    Fail(u"Syntax error: unexpected character '" + std::u16string(1, c) + u"'");
  }

 private:
  static bool IsIdentStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$';
  }

  static int Hex(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  }

  // Reads up to the matching quote. The other quote character needs no escape inside, and a raw
  // line break fails.
  Token String(char16_t quote) {
    ++i_;
    std::u16string out;
    while (i_ < s_.size() && s_[i_] != quote) {
      char16_t c = s_[i_++];
      if (c == u'\r' || c == u'\n') Fail(u"Unterminated string constant");
      if (c != u'\\') {
        out += c;
        continue;
      }
      // A backslash as the text's last character stops the loop, and the check after it reports
      // the string as unterminated.
      if (i_ >= s_.size()) break;
      char16_t e = s_[i_++];
      switch (e) {
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'b': out += u'\b'; break;
        case u'f': out += u'\f'; break;
        case u'v': out += u'\v'; break;
        case u'0': out += u'\0'; break;
        case u'x':
        case u'u': {
          int digits = e == u'x' ? 2 : 4;
          int v = 0;
          for (int k = 0; k < digits; ++k) {
            int h = i_ < s_.size() ? Hex(s_[i_]) : -1;
            if (h < 0) Fail(u"Expected hexadecimal digit");
            v = v * 16 + h;
            ++i_;
          }
          out += static_cast<char16_t>(v);
          break;
        }
        default: out += e;  // \' \" \\ and any other character stand for themselves
      }
    }
    // Reached when the text ends before the closing quote.
    if (i_ >= s_.size()) Fail(u"Unterminated string constant");
    ++i_;
    return {Tok::String, std::move(out)};
  }

  std::u16string_view s_;
  std::size_t i_ = 0;
};

// A value while a script runs: a plain value, or one of the script objects.
struct Val {
  // `ref` says which script object the value stands for. Only `Element` uses `element`, and a
  // plain value has `Ref::None` with its data in `v`.
  enum class Ref { None, Window, Event, Document, Element };
  Val() = default;
  explicit Val(Variant value) : v(std::move(value)) {}
  Val(Variant value, Ref r, dom::ElementPtr e = nullptr) : v(std::move(value)), ref(r), element(std::move(e)) {}
  Variant v;
  Ref ref = Ref::None;
  dom::ElementPtr element;
};

class Runner {
 public:
  Runner(std::u16string_view code, dom::Window& window, const ScriptFunction& functions)
      : lex_(code), window_(window), functions_(functions) {
    Advance();
  }

  // Empty statements (";;") are skipped. The result is the value of the last statement evaluated,
  // or an empty `Variant` for a script with no statements.
  Variant Run() {
    Variant last;
    while (cur_.kind != Tok::End) {
      if (IsPunct(u";")) {
        Advance();
        continue;
      }
      last = Statement().v;
      // After each statement the next token must be ';' or the end, so "a b" fails while a
      // trailing statement without ';' is accepted.
      if (cur_.kind != Tok::End && !IsPunct(u";")) Fail(u"Expected ';'");
    }
    return last;
  }

 private:
  void Advance() { cur_ = lex_.Next(); }
  bool IsPunct(std::u16string_view p) const { return cur_.kind == Tok::Punct && cur_.text == p; }
  void Expect(std::u16string_view p) {
    if (!IsPunct(p)) Fail(u"Expected '" + std::u16string(p) + u"'");
    Advance();
  }

  // `Postfix` leaves the chain's last member unread ("pending"). An '=' can then assign to it
  // instead of reading it; "x.value = 1" sets the property and yields the assigned value.
  Val Statement() {
    // A postfix chain whose last member may be the target of an assignment.
    Val base;
    std::u16string member;
    bool pending = false;
    Postfix(base, member, pending);
    if (pending && IsPunct(u"=")) {
      Advance();
      Val value = Expression();
      Assign(base, member, value);
      return value;
    }
    Val v = pending ? Get(base, member) : base;
    return Additive(std::move(v));
  }

  Val Expression() {
    Val base;
    std::u16string member;
    bool pending = false;
    Postfix(base, member, pending);
    Val v = pending ? Get(base, member) : base;
    return Additive(std::move(v));
  }

  // The right operand is a whole `Expression`, which itself folds any further '+', so sums group
  // to the right: "1+2+'x'" is 1 + (2+'x').
  Val Additive(Val left) {
    while (IsPunct(u"+")) {
      Advance();
      Val right = Expression();
      // Any string or object operand makes '+' concatenate `ScriptText` forms; otherwise both
      // sides are added as doubles, so true+1 gives 2.
      if (left.v.IsString() || right.v.IsString() || left.ref != Val::Ref::None || right.ref != Val::Ref::None) {
        left = Val{Variant(ScriptText(left.v) + ScriptText(right.v))};
      } else {
        left = Val{Variant(left.v.ToDouble() + right.v.ToDouble())};
      }
    }
    return left;
  }

  // Parses a primary value and then ".name" steps. A member followed by '(' is called at once;
  // otherwise it stays pending in `member`, and the next '.' reads it first.
  void Postfix(Val& base, std::u16string& member, bool& pending) {
    pending = false;
    if (cur_.kind == Tok::String) {
      base = Val{Variant(cur_.text)};
      Advance();
    } else if (cur_.kind == Tok::Number) {
      double d = 0;
      // The parse result is not checked; `d` stays 0 when the text does not parse.
      vb::TryParseNumber(cur_.text, d);
      base = Val{Variant(d)};
      Advance();
    } else if (cur_.kind == Tok::Ident) {
      std::u16string name = cur_.text;
      Advance();
      if (IsPunct(u"(")) {
        std::vector<Variant> args = Arguments();
        // A bare name followed by '(' is always a front-end function; its arguments are already
        // evaluated to plain `Variant`s.
        base = Val{functions_(name, args)};
      } else {
        base = Global(name);
      }
    } else if (IsPunct(u"(")) {
      Advance();
      base = Expression();
      Expect(u")");
    } else {
      Fail(u"Syntax error");
    }
    while (IsPunct(u".")) {
      if (pending) base = Get(base, member);
      Advance();
      if (cur_.kind != Tok::Ident) Fail(u"Expected identifier");
      member = cur_.text;
      Advance();
      if (IsPunct(u"(")) {
        std::vector<Variant> args = Arguments();
        base = Call(base, member, args);
        pending = false;
      } else {
        pending = true;
      }
    }
  }

  std::vector<Variant> Arguments() {
    // Accepts "()" and comma-separated expressions. A trailing comma fails, because the next token
    // must start an expression.
    Expect(u"(");
    std::vector<Variant> args;
    if (!IsPunct(u")")) {
      for (;;) {
        args.push_back(Expression().v);
        if (IsPunct(u",")) {
          Advance();
          continue;
        }
        break;
      }
    }
    Expect(u")");
    return args;
  }

  // The keywords and the window, event and document names are tested before element ids, so an
  // element with one of those ids cannot be reached by name.
  Val Global(const std::u16string& name) {
    if (name == u"true") return Val{Variant(true)};
    if (name == u"false") return Val{Variant(false)};
    if (name == u"null") return Val{Variant::Null()};
    if (name == u"window" || name == u"self") return Val{{}, Val::Ref::Window};
    if (name == u"event") return Val{{}, Val::Ref::Event};
    if (name == u"document") return Val{{}, Val::Ref::Document};
    // Page elements are global names of the page's script.
    if (auto doc = window_.GetDocument()) {
      // An id absent from the window's current document, or a window with no document, ends in "is
      // undefined".
      if (auto e = doc->GetElementById(name)) return Val{{}, Val::Ref::Element, e};
    }
    Fail(u"'" + name + u"' is undefined");
  }

  // Event members are read from the window's current event; outside an event handler any use of
  // `event`'s members fails.
  dom::Event& CurrentEvent() {
    dom::Event* e = window_.CurrentEvent();
    if (!e) Fail(u"'event' is null or not an object");
    return *e;
  }

  Val Get(const Val& base, const std::u16string& m) {
    switch (base.ref) {
      case Val::Ref::Element: {
        const dom::ElementPtr& e = base.element;
        if (m == u"id") return Val{Variant(e->Id())};
        if (m == u"innerText") return Val{Variant(e->InnerText())};
        if (m == u"innerHTML") return Val{Variant(e->InnerHTML())};
        if (m == u"value") return Val{Variant(e->Value())};
        if (m == u"checked") return Val{Variant(e->Checked())};
        if (m == u"disabled") return Val{Variant(e->Disabled())};
        if (m == u"className") return Val{Variant(e->ClassName())};
        if (m == u"tagName") return Val{Variant(e->TagName())};
        break;
      }
      case Val::Ref::Event: {
        dom::Event& ev = CurrentEvent();
        if (m == u"srcElement") {
          // A null `srcElement` gives a plain null, so a further member access on it fails as
          // unsupported.
          if (!ev.srcElement) return Val{Variant::Null()};
          return Val{{}, Val::Ref::Element, ev.srcElement};
        }
        if (m == u"keyCode") return Val{Variant(static_cast<std::int32_t>(ev.keyCode))};
        if (m == u"type") return Val{Variant(ev.type)};
        // An unset `returnValue` reads as an empty `Variant`.
        if (m == u"returnValue") return Val{ev.returnValue ? Variant(*ev.returnValue) : Variant()};
        break;
      }
      case Val::Ref::Window:
        if (m == u"returnValue") return Val{window_.ReturnValue()};
        if (m == u"dialogArguments") return Val{window_.DialogArguments()};
        if (m == u"event") return Val{{}, Val::Ref::Event};
        if (m == u"document") return Val{{}, Val::Ref::Document};
        if (m == u"status") return Val{Variant(window_.Status())};
        break;
      case Val::Ref::Document:
        if (m == u"cookie") return Val{Variant(window_.GetDocument()->Cookie())};
        break;
      case Val::Ref::None:
        break;
    }
    Fail(u"Object doesn't support this property or method: " + m);
  }

  void Assign(const Val& base, const std::u16string& m, const Val& value) {
    switch (base.ref) {
      case Val::Ref::Element: {
        const dom::ElementPtr& e = base.element;
        if (m == u"innerText") return e->SetInnerText(ScriptText(value.v));
        if (m == u"innerHTML") return e->SetInnerHTML(ScriptText(value.v));
        if (m == u"value") return e->SetValue(ScriptText(value.v));
        if (m == u"checked") return e->SetChecked(value.v.ToBool());
        if (m == u"disabled") return e->SetDisabled(value.v.ToBool());
        if (m == u"className") return e->SetClassName(ScriptText(value.v));
        break;
      }
      case Val::Ref::Event: {
        dom::Event& ev = CurrentEvent();
        if (m == u"keyCode") {
          // Assignments convert the value: text members take `ScriptText`, and `checked`,
          // `disabled`, `returnValue` and `cancelBubble` take the `Variant`'s boolean.
          ev.keyCode = value.v.ToLong();
          return;
        }
        if (m == u"returnValue") {
          ev.returnValue = value.v.ToBool();
          return;
        }
        if (m == u"cancelBubble") {
          ev.cancelBubble = value.v.ToBool();
          return;
        }
        break;
      }
      case Val::Ref::Window:
        if (m == u"returnValue") return window_.SetReturnValue(value.v);
        if (m == u"status") return window_.SetStatus(ScriptText(value.v));
        break;
      case Val::Ref::Document:
        if (m == u"cookie") return window_.GetDocument()->SetCookie(ScriptText(value.v));
        break;
      case Val::Ref::None:
        break;
    }
    Fail(u"Object doesn't support this property or method: " + m);
  }

  Val Call(const Val& base, const std::u16string& m, const std::vector<Variant>& args) {
    // A missing argument becomes an empty string, so document.all() looks up the id "".
    auto arg = [&](std::size_t i) { return i < args.size() ? ScriptText(args[i]) : std::u16string(); };
    switch (base.ref) {
      case Val::Ref::Element:
        if (m == u"click") return Val{Variant(base.element->Click())};
        if (m == u"focus") {
          base.element->Focus();
          return {};
        }
        if (m == u"select") {
          base.element->Select();
          return {};
        }
        break;
      case Val::Ref::Window:
        if (m == u"close") {
          window_.Close();
          return {};
        }
        break;
      case Val::Ref::Document:
        if (m == u"getElementById" || m == u"all") {
          // `all` is treated the same as `getElementById`; an unknown id yields null, not an
          // error.
          auto e = window_.GetDocument()->GetElementById(arg(0));
          if (!e) return Val{Variant::Null()};
          return Val{{}, Val::Ref::Element, e};
        }
        break;
      default:
        break;
    }
    Fail(u"Object doesn't support this property or method: " + m);
  }

  Lexer lex_;
  Token cur_;
  dom::Window& window_;
  const ScriptFunction& functions_;
};

}  // namespace

// Empty prints as "undefined" and null as "null", as a script would show them. Numbers use
// `vb::NumberText`, element objects give "[object]", and all other values fall back to `ToBStr`.
std::u16string ScriptText(const Variant& value) {
  if (value.IsEmpty() || value.IsNull()) return value.IsNull() ? u"null" : u"undefined";
  if (value.IsBool()) return value.ToBool() ? u"true" : u"false";
  if (value.IsString()) return value.Str();
  if (value.IsNumber()) return vb::NumberText(value.ToDouble());
  if (value.IsObject()) {
    if (auto e = std::dynamic_pointer_cast<dom::Element>(value.Object())) return u"[object]";
  }
  return value.ToBStr();
}

// Each call parses and runs the code in one pass. Statements before a failing one have already
// acted on the window.
Variant RunScript(std::u16string_view code, dom::Window& window, const ScriptFunction& functions) {
  Runner runner(code, window, functions);
  return runner.Run();
}

}  // namespace pelmar::frontend
