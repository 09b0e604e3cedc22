// The procedure set written at the start of every document.
//
// The seven texts are written in order, each followed by one newline.  They
// are kept byte for byte: the stack comments below the text procedures hold
// tab characters, and the fourth text starts with a newline so that one empty
// line stands before "/lrotf".
//
// The paragraph procedures of the last two texts measure a line without its
// trailing blanks, set a justified line without blanks left-aligned, and let
// the line buffer grow beyond 512 characters.
#include "document/prolog.h"

#include "veldris.h"


namespace veldris {

namespace {

const char kPatternMachinery[] = R"PS(/setpatterndict 18 dict def
setpatterndict begin
   /bitison
   { /ybit exch def /xbit exch def
   /bytevalue bstring ybit bwidth mul xbit 8 idiv add get
def
   /mask 1 7 xbit 8 mod sub bitshift def
   bytevalue mask and 0 ne
    } def
end
/bitpatternspotfunction
{
setpatterndict begin
1 add 4 mul cvi
exch
1 add 4 mul cvi
/xbit exch def
/ybit exch def
bstring ybit xbit -3 bitshift add get
1 7 xbit 7 and sub bitshift
and 0 ne
{ /onbits onbits 1 add def 1}
{ /offbits offbits 1 add def 0}
ifelse
end
} bind def
/setpattern
  { setpatterndict begin
   /bstring exch def
   /onbits 0 def /offbits 0 def
   18.75 0 /bitpatternspotfunction load setscreen
   {} settransfer
   offbits offbits onbits add div setgray
  end
} def)PS";

const char kConvenience[] = R"PS(/FillPatterns [
   <0000000000000000>
   <ffffffffffffffff>
   <ffff0000ffff0000>
   <0102040810204080>
   <e0c183070e1c3870>
   <f0783c1e0f87c3e1>
   <a5d269b45a2d964b>
   <ff888888ff888888>
   <8142241818244281>
   <cc33cc33cc33cc33>
   <8000080080000800>
   <8800220088002200>
   <dd8b078edde870b8>
   <dfdfdf00fbfbfb00>
   <081c22c180010204>
   <0001020400402010>
] def
%-----convenience definitions
/xcur 0 def
/ycur 0 def
/pxlk 1 def
/rd   {.25 sub round .25 add} bind def
/tf   {transform rd exch rd exch itransform} bind def
/m    {pxlk .9 lt {moveto} {tf moveto} ifelse} bind def
/rm   {pxlk .9 lt {rmoveto} {tf rmoveto} ifelse} bind def
/gs   {gsave} bind def
/gr   {grestore} bind def
/sg   {setgray} bind def
/sl   {setlinewidth} bind def
/lto  {pxlk .9 lt {lineto} {tf lineto} ifelse} bind def
/rlt  {pxlk .9 lt {rlineto} {tf rlineto} ifelse} bind def
/cp   {currentpoint} bind def
/cpxy {cp /ycur exch def /xcur exch def} bind def
/cpm  {xcur ycur m} bind def
/np   {newpath} bind def
/sp   {FillPatterns exch get setpattern} bind def
/sk   {stroke} bind def
/ep   {closepath} bind def
/tr   {pxlk .9 lt {translate} {tf translate} ifelse} bind def
/sc   {scale} bind def
/rot  {rotate} bind def
/sw   {stringwidth} bind def
/p    {m /indx 0 def {
        dup indx 2 mul 1 add get exch
        dup indx 2 mul get 3 -1 roll
        /indx indx 1 add def lto
       } repeat pop
      } bind def)PS";

const char kCurvesAndLeftText[] = R"PS(/rp   {/indx 0 def {
       dup indx 2 mul 1 add get exch
       dup indx 2 mul get 3 -1 roll
       /indx indx 1 add def rlt
      } repeat pop
     } bind def
/bez  {m /indx 0 def {
        /indxa 0 def
        6 {dup indx indxa add get exch /indxa indxa 1 add def} repeat
        7 1 roll
        /indx indx 6 add def
        curveto
       } repeat pop
      } bind def
%
%-----text placement definitions
%     l     left justified     r   right     c   centered
%     rot   includes angle for rotation
%     f     includes width for field overflow check
%
/l {
    gs m show gr
   } bind def
% stack		y
%				x
%				{text}

/lf {
     gs m fit S S sc show gr
    } bind def
% stack		y
%				x
%				maxwidth
%				{text}

/lrot {
       gs m exch rot show gr
      } bind def
% stack		y
%				x
%				{text}
%				angle of rotation)PS";

const char kLeftFitAndCentred[] = R"PS(
/lrotf {
        gs m fit S S sc exch rot show gr
       } bind def
% stack		y
%				x
%				maxwidth
%				{text}
%				angle of rotation

/c {
    gs m
    dup sw pop 2 div
    cp pop exch sub cp exch pop
    m show gr
   } bind def
% stack		y
%				x
%				{text}

/cf {
     gs m fit S S sc
     dup sw pop 2 div
     cp pop exch sub
     cp exch pop m show gr
    } bind def
% stack		y
%				x
%				maxwidth
%				{text}

/crot {
       gs m
       dup sw pop 2 div 3 2 roll
       rot cp pop exch sub
       cp exch pop m show gr
      } bind def
% stack		y
%				x
%				{text}
%				angle of rotation

/crotf {
        gs m fit
        S S sc
        dup sw pop 2 div 3 2 roll
        rot cp pop exch sub
        cp exch pop m show gr
       } bind def)PS";

const char kRightText[] = R"PS(% stack		y
%				x
%				maxwidth
%				{text}
%				angle of rotation

/r {
    gs m
    dup sw pop
    cp pop exch sub
    cp exch pop m show gr
   } bind def
% stack		y
%				x
%				{text}

/rf {
     gs m fit S S sc
     dup sw pop
     cp pop exch sub
     cp exch pop m show gr
    } bind def
% stack		y
%				x
%				maxwidth
%				{text}

/rrot {
       gs m
       dup sw pop 3 2 roll
       rot cp pop exch sub
       cp exch pop m show gr
      } bind def
% stack		y
%				x
%				{text}
%				angle of rotation

/rrotf {
        gs m fit S S sc
        dup sw pop 3 2 roll
        rot cp pop exch sub
        cp exch pop m show gr
       } bind def)PS";

const char kFontsAndFit[] = R"PS(% stack		y
%				x
%				maxwidth
%				{text}
%				angle of rotation

%   /setmatfont {findfont exch makefont setfont} bind def
/smf {findfont exch makefont setfont} bind def
% stack		/font-name
%				[fontmatrix]

%   /setscalefont {findfont exch scalefont setfont} bind def
/ssf {findfont exch makefont setfont} bind def
% stack		/font-name
%				y
%				x

%-----fit checks the stringwidth against W on the stack
%     and determines a scale factor for reduction if too long
/fit {
      /S 1.0 def
      /W exch def
      {
       dup sw pop
       S mul W gt W 0 gt and
       {
        S .01 sub
        /S exch def
       }
       {exit}
       ifelse
      }
       loop
     } bind def
% stack		maxwidth
%				{text}

%-----paragraph definitions
%     a line is shown and measured without its trailing blanks,
%     so that aligned lines end at the edge they are aligned to
/ptrim {
    spos
    {
        dup 0 gt {
            dup 1 sub str exch get 8#040 eq
        }
        {
            false
        } ifelse
        {1 sub} {exit} ifelse
    } loop
    str exch 0 exch getinterval
} bind def
/pl {
    ptrim show
} bind def
/pr {
    ptrim dup sw pop pmaxx exch sub py m show
} bind def)PS";

const char kParagraphs[] = R"PS(/pc {
    ptrim dup sw pop pmaxx px sub exch sub 2 div px add py m show
} bind def
%     a justified line without a blank is set as a left-aligned one
/pj {
    ptrim
    0 1 index {8#040 eq {1 add} if} forall
    dup 0 eq wcount -1 eq or {
        pop show
    }
    {
        1 index sw pop pmaxx px sub exch sub exch div
        0 8#040 4 -1 roll widthshow
    } ifelse
} bind def
/pardef {
    /pshow exch cvx load def
    /pmaxy exch def
    /pmaxx exch def
    /py exch def
    /px exch def
    /plead exch def
    px py m
    /wcount 0 def
    /str () def
    /spos 0 def
    /width 0 def
} bind def
/crlf {
    py plead sub
    /py exch def
    px py m
  } bind def
/parend {
    /wcount -1 def crlf str pshow pop /str () def
} bind def
%     the line buffer grows as the line needs
/lp {
    wcount 0 eq {
        dup length 512 max string /str exch def
        dup length /spos exch def
        dup sw pop /width exch def
        str exch 0 exch putinterval
        /wcount 1 def
    }
    {
        dup sw pop width add px add pmaxx gt {
            crlf pshow
            /wcount 0 def
            lp
        }
        {
            /wcount wcount 1 add def
            dup sw pop width add /width exch def
            spos 1 index length add str length gt {
                spos 1 index length add 2 mul string
                dup 0 str 0 spos getinterval putinterval
                /str exch def
            } if
            dup str exch spos exch putinterval
            length spos add /spos exch def
        }
        ifelse
    }
    ifelse
} bind def
%-----end of standard definitions)PS";

}  // namespace

const char *const kPrologTexts[kPrologTextCount] = {
    kPatternMachinery,
    kConvenience,
    kCurvesAndLeftText,
    kLeftFitAndCentred,
    kRightText,
    kFontsAndFit,
    kParagraphs,
};

void write_prolog() {
  for (const char *text : kPrologTexts) ps_emit_line(text);
}

}  // namespace veldris
